/*
 * Implements a floating frame that carries one bar and paints its own caption, buttons and border
 * in the non-client area. The hosted bar steers much of the rest: its kind picks the border and
 * the buttons, its style turns rolling up on, and its window supplies the title and icons. Caption
 * buttons are known by hit codes, which hit testing, tracking, tooltips and painting share. Static
 * registries hold the frames and the floating bars by id, and OnDestroy clears the frame's
 * entries. Two timers drive delayed docking and rolling up.
 */
#include "ui/docking/RuzaMiniFrameWnd.h"

#include "afx/docview.h"
#include "afx/floatframe.h"
#include "res/ruza_bars.h"
#include "res/ruza_customize_art.h"
#include "ui/docking/RuzaBaseTabbedBar.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaCaptionMenuButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/docking/RuzaSmartDockingManager.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaNcPaintRects.h"
#include "ui/foundation/RuzaToolTipRelay.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaShadowManager.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaFrameSite.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "RuzaMiniFrameWndParts.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRuzaMiniFrameWnd, CWnd, VERSIONABLE_SCHEMA | 2)

// Posted by bars that leave a frame: an empty frame closes itself.
UINT RUZAMSG_CHECKEMPTYMINIFRAME = ::RegisterWindowMessageW(L"RUZAMSG_CHECKEMPTYMINIFRAME");

BEGIN_MESSAGE_MAP(CRuzaMiniFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_NCACTIVATE()
    ON_WM_NCCREATE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CHAR()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_MOVING()
    ON_WM_TIMER()
    ON_WM_GETMINMAXINFO()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_ERASEBKGND()
    ON_WM_SHOWWINDOW()
    ON_WM_SETFOCUS()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_EXITSIZEMOVE, &CRuzaMiniFrameWnd::OnExitSizeMove)
    ON_MESSAGE(WM_FLOATSTATUS, &CRuzaMiniFrameWnd::OnFloatStatus)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaMiniFrameWnd::OnIdleUpdateCmdUI)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaMiniFrameWnd::OnNeedTipText)
    ON_REGISTERED_MESSAGE(RUZAMSG_CHECKEMPTYMINIFRAME, &CRuzaMiniFrameWnd::OnCheckEmptyMiniFrame)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaMiniFrameWnd::OnChangeVisualManager)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaMiniFrameWnd::OnUpdateToolTips)
END_MESSAGE_MAP()

CList<HWND, HWND> CRuzaMiniFrameWnd::m_lstFrames;
// Maps a control id to the window of the floating bar that has it. An entry may outlive its
// window, so FindFloatingBarByID tests the handle before using it.
CMap<UINT, UINT, HWND, HWND> CRuzaMiniFrameWnd::m_mapFloatingBars;

namespace {
// The frame's border around a toolbar and around other bars.
constexpr int kMiniFrameToolbarBorder = 3;
constexpr int kMiniFrameBarBorder = 4;
// The minimum size is the caption height plus this, both ways.
constexpr int kMiniFrameMinExtra = 15;
// Space between two caption buttons.
constexpr int kMiniFrameButtonGap = 4;
// The flags of a hosted bar's control-bar style that ask for roll-up.
constexpr DWORD kMiniFrameRollUpStyle = 0x10;

// One string serves the tips of all frames, so a text handed out is good only until the next one
// is asked for.
CString& MiniFrameTipText() {
    static CString* text = new CString;  // the tooltip keeps the pointer
    return *text;
}
}  // namespace

CRuzaMiniFrameWnd::CRuzaMiniFrameWnd()
    : m_dragFrameImplPoint(0, 0),
      m_bPinned(FALSE),
      m_bDragStartedFromBar(FALSE),
      m_rectRecentFloatingRect(0, 0, 100, 100),
      m_pDockManager(NULL),
      m_hWndOwner(NULL),
      m_nMode(0),
      m_pHostedBar(NULL),
      m_nCaptionHeight(0),
      m_sizeMinSize(0, 0),
      m_bIsToolbar(TRUE),
      m_bCaptured(FALSE),
      m_bHideWhenEmpty(FALSE),
      m_hwndDragCompanion(NULL),
      m_bSkipNextMove(FALSE),
      m_bActive(FALSE),
      m_dwCaptionButtons(0),
      m_pToolTip(NULL),
      m_pDockingTarget(NULL),
      m_bMovedSinceCapture(FALSE),
      m_ptLastCursor(-1, -1),
      m_nHit(0),
      m_nHotHit(0),
      m_nDockTimerID(0),
      m_nRollTimerID(0),
      m_bRolledUp(FALSE),
      m_nHeightBeforeRollUp(0),
      m_hPreviousFocus(NULL),
      m_nRestoredEmbeddedBarID(0),
      m_pShadow(NULL) {
    // An empty clip means that OnNcPaint paints the whole frame; an empty restore rectangle means
    // that Restore has nothing to go back to.
    m_rectCaptionClip.SetRectEmpty();
    m_rectRestore.SetRectEmpty();
    // Needs no window, so the caption height is ready when the first WM_NCCALCSIZE arrives during
    // creation.
    CalcCaptionHeight();
}

// The frame owns its caption buttons and its shadow. OnDestroy may have deleted the shadow
// already; it leaves the pointer NULL, which makes this second delete harmless.
CRuzaMiniFrameWnd::~CRuzaMiniFrameWnd() {
    while (!m_lstCaptionButtons.IsEmpty()) {
        delete static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.RemoveHead());
    }
    delete m_pShadow;
    m_pShadow = NULL;
}

// ---------------------------------------------------------------- creating and destroying

BOOL CRuzaMiniFrameWnd::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                               CCreateContext* context) {
    return CreateEx(0, windowName, style, rect, parent, context);
}

// A parent has to be a CFrameWnd for which a dock manager is known or can be found, otherwise the
// call fails before a window is made. Without a parent the frame has no owner, and it is
// registered only if a manager was set beforehand.
BOOL CRuzaMiniFrameWnd::CreateEx(DWORD exStyle, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                                 CCreateContext* context) {
    // The parent is checked before the window exists: a refused frame
    // leaves no live window behind an object its caller deletes.
    if (parent != NULL) {
        if (!parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            return FALSE;
        }
        if (m_pDockManager == NULL) {
            m_pDockManager = GetGlobalUtils().GetDockManager(parent);
        }
        if (m_pDockManager == NULL) {
            return FALSE;
        }
        // A frame owned by a mirrored window is mirrored too; FindButtonByPoint allows for that.
        if ((parent->GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
            exStyle |= WS_EX_LAYOUTRTL;
        }
    }
    // The frame is a popup even if the caller asked for a child, so the window passed as parent
    // becomes its owner and does not clip it.
    style = (style | WS_POPUP) & ~WS_CHILD;
    m_hWndOwner = parent != NULL ? parent->GetSafeHwnd() : NULL;
    const CString& cls = GetGlobalData().RegisterWindowClass(_T("RuzaMiniFrame"));
    if (!CWnd::CreateEx(exStyle | WS_EX_TOOLWINDOW, cls, windowName, style, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, m_hWndOwner, (HMENU)0, context)) {
        return FALSE;
    }
    // Registered only once the window exists; OnDestroy takes it out again, so the manager does
    // not hold a frame whose creation failed.
    if (m_pDockManager != NULL) {
        m_pDockManager->AddMiniFrame(this);
    }
    m_dragFrameImpl.BindToWindow(this);
    return TRUE;
}

BOOL CRuzaMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // This style ties the caption's active look to the status messages handled in OnFloatStatus.
    // OnNcCreate and OnNcActivate test it as well, so removing it changes all three.
    cs.style |= MFS_SYNCACTIVE;
    return CWnd::PreCreateWindow(cs);
}

int CRuzaMiniFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) {
        return -1;
    }
    // Paired with the removal in OnDestroy; RedrawAll walks this list to reach the frames.
    m_lstFrames.AddTail(m_hWnd);
    CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_MINIFRAME);
    return 0;
}

BOOL CRuzaMiniFrameWnd::OnNcCreate(LPCREATESTRUCT lpcs) {
    if (!CWnd::OnNcCreate(lpcs)) {
        return FALSE;
    }
    // Works out the first active state before the frame is seen. It is active if its top-level
    // parent is in the foreground, or if the foreground window is that parent's last active popup
    // and answers TRUE to FS_SYNCACTIVE, as another floating frame does.
    if ((GetStyle() & MFS_SYNCACTIVE) != 0) {
        CWnd* top = GetTopLevelParent();
        HWND foreground = ::GetForegroundWindow();
        BOOL active = FALSE;
        if (top != NULL && top->GetSafeHwnd() != NULL) {
            active = foreground == top->GetSafeHwnd();
            if (!active && foreground != NULL && ::GetLastActivePopup(top->GetSafeHwnd()) == foreground) {
                active = ::SendMessage(foreground, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
            }
        }
        SendMessage(WM_FLOATSTATUS, active ? FS_ACTIVATE : FS_DEACTIVATE);
    }
    return TRUE;
}

void CRuzaMiniFrameWnd::OnDestroy() {
    // A drag still under way is ended first, while the window is there to give up its capture.
    if (m_bCaptured) {
        LeaveDragMode();
    }
    KillTimer(kTimerDockCheck);
    KillTimer(kTimerRollUp);
    m_nDockTimerID = 0;
    m_nRollTimerID = 0;
    if (m_pHostedBar != NULL) {
        // Has to happen while the bar still has its window, because UpdateBarMap needs the handle
        // to read the id. WM_DESTROY reaches a parent before its children are destroyed, so the
        // handle is still good here.
        UpdateBarMap(m_pHostedBar, FALSE);
    }
    if (CRuzaDockManager* manager = GetDockManagerOfFrame()) {
        manager->RemoveMiniFrame(this);
    }
    if (POSITION pos = m_lstFrames.Find(m_hWnd)) {
        m_lstFrames.RemoveAt(pos);
    }
    CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    delete m_pShadow;
    m_pShadow = NULL;
    CWnd::OnDestroy();
}

void CRuzaMiniFrameWnd::OnNcDestroy() {
    OnCancelMode();
    // Cleared before the base call: CWnd's handler detaches the window and may lead to the object
    // being deleted, so no member is touched after it.
    m_pHostedBar = NULL;
    CWnd::OnNcDestroy();
}

void CRuzaMiniFrameWnd::OnClose() {
    if (CanClose()) {
        CloseMiniFrame();
    }
}

// Prefers the frame that popup menus have recorded as the global top-level one and falls back to
// the top-level frame of this frame's owner. The result may be NULL, for a frame without an owner.
CWnd* CRuzaMiniFrameWnd::GetTopFrameForCalls() const {
    CWnd* frame = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (frame == NULL || frame->GetSafeHwnd() == NULL) {
        frame = m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : NULL;
        if (frame != NULL && frame->GetSafeHwnd() != NULL) {
            if (CWnd* top = frame->GetTopLevelFrame()) frame = top;
        }
    }
    return frame;
}

// Asks the main frame for leave to close this one. When the frame found is no frame site, there is
// nobody to ask and closing is allowed.
BOOL CRuzaMiniFrameWnd::CanClose() const {
    CWnd* frame = GetTopFrameForCalls();
    auto* self = const_cast<CRuzaMiniFrameWnd*>(this);
    CRuzaFrameSite* site = CRuzaFrameSite::Of(frame);
    return site != NULL ? site->SiteCloseMiniFrame(self) : TRUE;
}

// Closing only hides the frame and its bar; neither is destroyed, so both can be shown again.
void CRuzaMiniFrameWnd::CloseMiniFrame() {
    ShowWindow(SW_HIDE);
    if (m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL) {
        m_pHostedBar->ShowWindow(SW_HIDE);
    }
}

// The manager set on the frame wins; otherwise it is looked up from the owner each time. NULL is a
// possible answer, and callers test for it.
CRuzaDockManager* CRuzaMiniFrameWnd::GetDockManagerOfFrame() const {
    if (m_pDockManager != NULL) {
        return m_pDockManager;
    }
    return GetGlobalUtils().GetDockManager(m_hWndOwner != NULL ? CWnd::FromHandlePermanent(m_hWndOwner) : NULL);
}

// The hosted bar decides while there is one. An empty frame goes by the kind of the last bar
// passed to AddControlBar, so its border keeps the same width after the bar has left.
BOOL CRuzaMiniFrameWnd::IsToolbarFrame() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL ? bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) : m_bIsToolbar;
}

// ---------------------------------------------------------------- hosting

void CRuzaMiniFrameWnd::AddControlBar(CRuzaBaseControlBar* bar) {
    // Noted before the early return, so even a call that adds nothing updates the kind used by an
    // empty frame.
    m_bIsToolbar = bar != NULL && bar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar));
    if (bar == NULL || bar == m_pHostedBar) {
        return;
    }
    m_pHostedBar = bar;
    if (bar->GetSafeHwnd() != NULL && m_hWnd != NULL) {
        CString title;
        bar->GetWindowText(title);
        SetWindowText(title);
        // The icons are asked from the bar and set on the frame in both sizes, so the frame shows
        // the bar's own.
        for (WPARAM which : {(WPARAM)ICON_SMALL, (WPARAM)ICON_BIG}) {
            SendMessage(WM_SETICON, which, bar->SendMessage(WM_GETICON, which, 0));
        }
    }
    UpdateBarMap(bar, TRUE);
    auto* toolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, bar);
    // A bar that can be closed gets a close button, and a toolbar with quick customizing the menu
    // button as well. A bar that cannot be closed keeps the buttons the frame had, unless it is a
    // toolbar, for which nothing is set here.
    if (bar->CanBeClosed()) {
        const BOOL quickCustomize =
            toolbar != NULL && toolbar->GetCustomizeButton() != NULL && toolbar->IsQuickCustomize();
        SetCaptionButtons(quickCustomize ? (kButtonClose | kButtonMenu) : kButtonClose);
    } else if (toolbar == NULL) {
        SetCaptionButtons(m_dwCaptionButtons);
    }
    // SetCaptionButtons rebuilds the whole set, so a menu bar with a customize button ends with
    // the menu button alone, even if a close button was given above.
    if (bar->IsKindOf(RUNTIME_CLASS(CRuzaMenuBar)) && toolbar != NULL && toolbar->GetCustomizeButton() != NULL) {
        SetCaptionButtons(kButtonMenu);
    }
    // Comes last because rolling up adds the pin to the current buttons, and a later
    // SetCaptionButtons call would drop it.
    IsRollDown();
}

BOOL CRuzaMiniFrameWnd::RemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty, BOOL hideWhenEmpty) {
    m_bHideWhenEmpty = hideWhenEmpty;
    // Taken out of the map while the bar and its id are still at hand; the bar is then told before
    // the frame lets go of it.
    UpdateBarMap(bar, FALSE);
    if (bar != NULL) {
        bar->OnRemoveFromMiniFrame(this);
    }
    if (bar == m_pHostedBar) {
        m_pHostedBar = NULL;
    }
    // Called once the bar is let go: with no bar left it stops the roll-up timer and removes the
    // pin.
    IsRollUp();
    if (GetControlBarCount() > 0 || m_hWnd == NULL) {
        return TRUE;
    }
    if (destroyWhenEmpty) {
        DestroyWindow();
    } else {
        // Posted rather than done at once, so that a bar added before the message arrives keeps
        // the frame alive; the handler counts the bars again. With destroyWhenEmpty the window
        // goes immediately instead.
        PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    }
    return TRUE;
}

void CRuzaMiniFrameWnd::ReplaceControlBar(CRuzaBaseControlBar* oldBar, CRuzaBaseControlBar* newBar) {
    // The old bar leaves the map before the new one enters. If both have the same id, the other
    // order would remove the entry just made for the new bar.
    UpdateBarMap(oldBar, FALSE);
    if (oldBar == m_pHostedBar) {
        m_pHostedBar = newBar;
    }
    UpdateBarMap(newBar, TRUE);
    // Only turns rolling up on if the new bar asks for it; the caption buttons are otherwise left
    // as the old bar had them.
    IsRollDown();
}

LRESULT CRuzaMiniFrameWnd::OnCheckEmptyMiniFrame(WPARAM, LPARAM) {
    // The frame may have been given a bar since the message was posted, so the count is taken
    // again here.
    if (GetControlBarCount() > 0) {
        return 0;
    }
    if (m_bHideWhenEmpty) {
        ShowWindow(SW_HIDE);
    } else {
        DestroyWindow();
    }
    return 0;
}

int CRuzaMiniFrameWnd::GetControlBarCount() const {
    return m_pHostedBar != NULL ? 1 : 0;
}

int CRuzaMiniFrameWnd::GetVisibleBarCount() const {
    return m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL &&
                   (m_pHostedBar->GetStyle() & WS_VISIBLE) != 0
               ? 1
               : 0;
}

CRuzaBaseControlBar* CRuzaMiniFrameWnd::GetFirstVisibleBar() const {
    return GetVisibleBarCount() == 1 ? m_pHostedBar : NULL;
}

// The point is in screen coordinates and has to lie within the bar's window; the distance argument
// has no effect here. With checkVisible a hidden bar is not reported.
CRuzaBaseControlBar* CRuzaMiniFrameWnd::ControlBarFromPoint(CPoint point, int, BOOL checkVisible) {
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) {
        return NULL;
    }
    CRect rect;
    bar->GetWindowRect(rect);
    if (!rect.PtInRect(point)) {
        return NULL;
    }
    return !checkVisible || (bar->GetStyle() & WS_VISIBLE) != 0 ? bar : NULL;
}

BOOL CRuzaMiniFrameWnd::CanBeAttachedTo(CRuzaBaseControlBar* target) const {
    return target != NULL && target->CanAcceptBar(GetControlBar());
}

BOOL CRuzaMiniFrameWnd::CanBeTabbed() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL && bar->CanBeAttached();
}

int CRuzaMiniFrameWnd::GetDockingMode() const {
    CRuzaBaseControlBar* bar = GetControlBar();
    return bar != NULL ? bar->GetDockingMode() : CRuzaDockManager::GetDockingMode();
}

void CRuzaMiniFrameWnd::OnBarRecalcLayout() {
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) {
        // A bar whose window is gone is dropped, so later layout calls do not use it.
        m_pHostedBar = NULL;
        return;
    }
    // A bar without an id is forgotten, unless it is a tabbed bar that
    // still holds tabs.
    const UINT id = (UINT)bar->GetDlgCtrlID();
    const auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar);
    if ((id == 0 || id == (UINT)-1) && (tabbed == NULL || tabbed->GetTabsNum() == 0)) {
        m_pHostedBar = NULL;
    }
}

void CRuzaMiniFrameWnd::GetCaptionText(CString& text) const {
    text.Empty();
    if (m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL) {
        m_pHostedBar->GetWindowText(text);
    }
}

void CRuzaMiniFrameWnd::GetCaptionButtonsRect(CRuzaBaseControlBar*, CPoint, CRect& rect, BOOL& onCaption,
                                              CRuzaBaseControlBar*) {
    // One bar fills the frame: no room for another.
    rect.SetRectEmpty();
    onCaption = FALSE;
}

void CRuzaMiniFrameWnd::ConvertToTabbedDocument() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar());
    if (bar == NULL) {
        return;
    }
    // Converting moves the bar out and may destroy this frame on the way. The guard tells whether
    // the frame is still there before it posts to itself.
    const CRuzaWindowGuard guard(this);
    bar->ConvertToTabbedDocument(FALSE);
    if (guard.IsAlive()) {
        PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
    }
}

// ---------------------------------------------------------------- registries

BOOL CRuzaMiniFrameWnd::UpdateBarMap(CRuzaBaseControlBar* bar, BOOL add) {
    // A bar without a window can be neither added nor removed, as its id is read from the window.
    if (bar == NULL || bar->GetSafeHwnd() == NULL) {
        return FALSE;
    }
    // Kept as the layer has it: the map is keyed by control id, so two
    // floating bars of one id overwrite each other.
    const UINT id = (UINT)bar->GetDlgCtrlID();
    if (id == 0 || id == (UINT)-1) {
        // A tabbed bar without an id of its own stands for its tabs.
        auto* tabbed = DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar);
        // Becomes TRUE once at least one tab was entered or removed. A tabbed bar with id 0 and
        // tabs 101 and 102 gives two entries, one for each tab, and none for itself.
        BOOL done = FALSE;
        for (int i = 0, count = tabbed != NULL ? tabbed->GetTabsNum() : 0; i < count; ++i) {
            auto* tab = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, tabbed->GetTabBar(i));
            const UINT tabId = tab != NULL && tab->GetSafeHwnd() != NULL ? (UINT)tab->GetDlgCtrlID() : 0;
            // Ids 0 and -1 mean no id of its own; such tabs would all share one key, so they are
            // left out.
            if (tabId == 0 || tabId == (UINT)-1)
                continue;
            if (add)
                m_mapFloatingBars.SetAt(tabId, tab->GetSafeHwnd());
            else
                m_mapFloatingBars.RemoveKey(tabId);
            done = TRUE;
        }
        return done;
    }
    if (add) {
        m_mapFloatingBars.SetAt(id, bar->GetSafeHwnd());
    } else {
        m_mapFloatingBars.RemoveKey(id);
    }
    return TRUE;
}

CRuzaBaseControlBar* CRuzaMiniFrameWnd::FindFloatingBarByID(UINT id) {
    HWND hwnd = NULL;
    // The map may still hold a window that has been destroyed, so a found handle is tested before
    // it is turned into an object.
    if (!m_mapFloatingBars.Lookup(id, hwnd) || !::IsWindow(hwnd)) {
        return NULL;
    }
    return DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(hwnd));
}

// Appends to the caller's list without emptying it. The class filter wants an exact match, so a
// bar of a derived class is not collected; a NULL class takes every bar.
void CRuzaMiniFrameWnd::GetFloatingBars(CObList& bars, CRuntimeClass* barClass, BOOL expandTabbed) {
    for (POSITION pos = m_mapFloatingBars.GetStartPosition(); pos != NULL;) {
        UINT id = 0;
        HWND hwnd = NULL;
        m_mapFloatingBars.GetNextAssoc(pos, id, hwnd);
        auto* bar = DYNAMIC_DOWNCAST(CRuzaBaseControlBar, CWnd::FromHandlePermanent(hwnd));
        // Asked to, a tabbed bar stands for its tabs.
        if (auto* tabbed = expandTabbed ? DYNAMIC_DOWNCAST(CRuzaBaseTabbedBar, bar) : NULL) {
            // The tabbed bar itself is left out; its tabs go through the same class filter.
            tabbed->GetTabBars(bars, barClass);
            continue;
        }
        if (bar != NULL && (barClass == NULL || bar->GetRuntimeClass() == barClass)) {
            bars.AddTail(bar);
        }
    }
}

void CRuzaMiniFrameWnd::RedrawAll() {
    for (POSITION pos = m_lstFrames.GetHeadPosition(); pos != NULL;) {
        HWND hwnd = m_lstFrames.GetNext(pos);
        // A handle without a permanent object is passed over.
        if (CWnd* frame = CWnd::FromHandlePermanent(hwnd)) {
            frame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }
}

// ---------------------------------------------------------------- layout

void CRuzaMiniFrameWnd::AdjustLayout() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar == NULL || bar->GetSafeHwnd() == NULL || m_hWnd == NULL) {
        return;
    }
    CRect client;
    GetClientRect(client);
    if (CRuzaDockManager::m_bMinSizeHandling) {
        CSize minSize;
        bar->GetMinSize(minSize);
        const CRect before = client;
        client.right = std::max(client.right, client.left + minSize.cx);
        client.bottom = std::max(client.bottom, client.top + minSize.cy);
        if (client != before) {
            SizeToContent();
        }
    }
    // The qualified call goes straight to the base class version, past any override in the bar's
    // own class. The bar gets the whole client area, and SWP_FRAMECHANGED makes it work out its
    // own non-client area again.
    bar->CRuzaBaseControlBar::SetWindowPos(NULL, client.left, client.top, client.Width(), client.Height(),
                                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaMiniFrameWnd::RecalcLayout() {
    // The bar settles its own layout first, because the size the frame then takes is asked from
    // it.
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        bar->RecalcLayout();
        SizeToContent();
    }
}

void CRuzaMiniFrameWnd::SizeToContent() {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar);
    if (bar == NULL || m_hWnd == NULL) {
        return;
    }
    // The frame grows by what the client area lacks. With a window of 208 x 130, a client area of
    // 200 x 100 and a bar wanting 300 x 80, the window becomes 308 x 110, so border and caption
    // keep their share.
    const CSize wanted = bar->CalcFixedLayout(FALSE, TRUE);
    CRect client;
    GetClientRect(client);
    CRect window;
    GetWindowRect(window);
    const int cx = window.Width() + wanted.cx - client.Width();
    const int cy = window.Height() + wanted.cy - client.Height();
    // Skipped when the size already fits, which avoids a needless round of size messages; the bar
    // is placed below in either case.
    if (cx != window.Width() || cy != window.Height()) {
        SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    AdjustLayout();
}

void CRuzaMiniFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        (void)bar;
        AdjustLayout();
    }
    CRect window;
    GetWindowRect(window);
    const CRect before = window;
    // A frame that now reaches past the work area is moved back. The move keeps the size, so it
    // does not lead to another WM_SIZE.
    GetGlobalUtils().AdjustRectToWorkArea(window, NULL);
    if (window != before) {
        SetWindowPos(NULL, window.left, window.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The right-hand buttons hang on the caption's right edge, so a new width means new places;
    // the repaint follows once they are set.
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CRuzaMiniFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info) {
    // The base class answers first; the limits taken from the bar then replace its minimum size.
    CWnd::OnGetMinMaxInfo(info);
    if (auto* bar = DYNAMIC_DOWNCAST(CRuzaControlBar, m_pHostedBar)) {
        CSize minSize;
        bar->GetMinSize(minSize);
        OnGetMinMaxInfo(minSize, info);
    }
}

void CRuzaMiniFrameWnd::OnGetMinMaxInfo(const CSize& minSize, MINMAXINFO* info) {
    CRect border;
    GetBorderSize(border);
    // The smallest window that still holds the bar's minimum and the caption buttons. A bar
    // minimum of 50 x 40 with a caption of 20 and borders of 4 gives 58 x 68, provided the buttons
    // need no more than 50. The result does not go below m_sizeMinSize.
    const int width = std::max((int)minSize.cx, GetCaptionButtonsTotalWidth()) + border.left + border.right;
    const int height = minSize.cy + GetCaptionHeight() + border.top + border.bottom;
    info->ptMinTrackSize.x = std::max(width, (int)m_sizeMinSize.cx);
    info->ptMinTrackSize.y = std::max(height, (int)m_sizeMinSize.cy);
}

void CRuzaMiniFrameWnd::OnWindowPosChanging(WINDOWPOS* pos) {
    // Added to each change of place or size, so moving, showing or resizing a frame does not
    // activate it, even where the caller left the flag out.
    pos->flags |= SWP_NOACTIVATE;
    if ((pos->flags & SWP_NOMOVE) == 0 && m_hWnd != NULL) {
        CRect window;
        GetWindowRect(window);
        CRect rect(pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy);
        // With SWP_NOSIZE the size fields carry no meaning, so the window's present size completes
        // the rectangle to be checked.
        if (pos->flags & SWP_NOSIZE) {
            rect.right = rect.left + window.Width();
            rect.bottom = rect.top + window.Height();
        }
        // A caption-high strip stays on the work area.
        const int caption = GetCaptionHeight();
        const CRect margins(caption, caption, caption, caption);
        GetGlobalUtils().AdjustRectToWorkArea(rect, &margins);
        pos->x = rect.left;
        pos->y = rect.top;
    }
    CWnd::OnWindowPosChanging(pos);
}

void CRuzaMiniFrameWnd::OnWindowPosChanged(WINDOWPOS* pos) {
    // A frame is a top-level window: only its own placements move it, and
    // the placement it hears of is its rectangle on the screen.
    m_rectPlaced.SetRect(pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy);
    // Kept beside the rectangle to tell which window it was taken from.
    m_hwndPlaced = m_hWnd;
    CWnd::OnWindowPosChanged(pos);
    // The shadow is a window of its own and has to follow each move and resize.
    if (m_pShadow != NULL) {
        m_pShadow->UpdatePosition();
    }
}

// Fills the same rectangle and handle by asking the window itself. The rectangle is emptied first,
// so it stays empty if the window cannot be read.
void CRuzaMiniFrameWnd::ReadPlacedRect() {
    m_rectPlaced.SetRectEmpty();
    GetWindowRect(m_rectPlaced);
    m_hwndPlaced = m_hWnd;
}

BOOL CRuzaMiniFrameWnd::OnEraseBkgnd(CDC*) {
    // The hosted bar paints the whole client area.
    return TRUE;
}

// A floating frame is a top-level window: the bars it holds hear of a new
// colour scheme only through it.
void CRuzaMiniFrameWnd::OnSysColorChange() {
    CWnd::OnSysColorChange();
    if ((GetStyle() & WS_CHILD) == 0) SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
}

void CRuzaMiniFrameWnd::OnSettingChange(UINT flags, LPCTSTR section) {
    CWnd::OnSettingChange(flags, section);
    // The small caption height is a system setting, so it is read again when settings change.
    CalcCaptionHeight();
}

// ---------------------------------------------------------------- caption geometry

void CRuzaMiniFrameWnd::CalcCaptionHeight() {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    m_nCaptionHeight =
        look->IsLargeCaptionFont() ? GetGlobalData().textHeightLarge : ::GetSystemMetrics(SM_CYSMCAPTION);
    m_nCaptionHeight += look->GetCaptionButtonExtraSize().cy;
    m_sizeMinSize = CSize(m_nCaptionHeight + kMiniFrameMinExtra, m_nCaptionHeight + kMiniFrameMinExtra);
}

void CRuzaMiniFrameWnd::GetBorderSize(CRect& rect) const {
    const int border = IsToolbarFrame() ? kMiniFrameToolbarBorder : kMiniFrameBarBorder;
    rect.SetRect(border, border, border, border);
}

// Gives the caption in window coordinates, with 0, 0 at the frame's top left corner. A window 200
// wide with borders of 4 and a caption of 20 gives 4, 4 to 196, 24; while maximized there is no
// border and it is 0, 0 to 200, 20. Without a window the width comes from an empty rectangle.
void CRuzaMiniFrameWnd::GetCaptionRect(CRect& rect) const {
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) {
        border.SetRectEmpty();
    }
    CRect window(0, 0, 0, 0);
    if (m_hWnd != NULL) {
        GetWindowRect(window);
    }
    rect.SetRect(border.left, border.top, window.Width() - border.right, border.top + GetCaptionHeight());
}

CSize CRuzaMiniFrameWnd::GetButtonSize() {
    return CRuzaCaptionButton::GetSize();
}

int CRuzaMiniFrameWnd::GetCaptionButtonsTotalWidth() const {
    int width = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        width += CRuzaCaptionButton::GetSize().cx;
        (void)button;
    }
    return width;
}

// Takes border and caption off the window to leave the client area: a window of 200 x 150 with
// borders of 4 and a caption of 20 leaves 192 x 122. When calcValidRects is FALSE Windows passes a
// single RECT, which lies where rgrc[0] does, so one path serves both cases.
void CRuzaMiniFrameWnd::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) {
        border.SetRectEmpty();
    }
    RECT& client = params->rgrc[0];
    client.left += border.left;
    client.top += border.top + GetCaptionHeight();
    client.right -= border.right;
    client.bottom -= border.bottom;
    // A frame smaller than its border and caption would get a negative client area; it is held at
    // zero instead.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
}

// ---------------------------------------------------------------- caption buttons

void CRuzaMiniFrameWnd::RemoveAllCaptionButtons() {
    // The hit codes are reset together with the buttons, so tracking does not go on with a button
    // that has been deleted.
    m_dwCaptionButtons = 0;
    m_nHit = 0;
    m_nHotHit = 0;
    while (!m_lstCaptionButtons.IsEmpty()) {
        delete static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.RemoveHead());
    }
}

// Rebuilds the whole set from the flags. Callers may pass a value made from m_dwCaptionButtons
// although it is zeroed here, because the argument is a copy.
void CRuzaMiniFrameWnd::SetCaptionButtons(DWORD buttons) {
    RemoveAllCaptionButtons();
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    // The maximize flag is settled here whatever the caller asked: on for a frame without a
    // toolbar whose manager allows it, off otherwise.
    if (!IsToolbarFrame() && manager != NULL && manager->AreFloatingBarsCanBeMaximized()) {
        buttons |= kButtonMaximize;
    } else {
        buttons &= ~kButtonMaximize;
    }
    CRuzaBaseControlBar* bar = GetControlBar();
    // AddButton puts each button at the head, so the order here is from right to left. Close, pin
    // and menu give the list menu, pin, close, and the close button stands at the right edge. It
    // is added only if the hosted bar can be closed.
    if ((buttons & kButtonClose) && bar != NULL && bar->CanBeClosed()) AddButton(kHitClose);
    if (buttons & kButtonMaximize) AddButton(kHitMaximize);
    if (buttons & kButtonPin) AddButton(kHitPin);
    if (buttons & kButtonPin2) AddButton(kHitPin2);
    if (buttons & kButtonMenu) AddButton(kHitMenu);
    m_dwCaptionButtons = buttons;
    // The tools have to exist before the buttons are arranged, because ArrangeCaptionButtons also
    // sets the tools' rectangles.
    UpdateTooltips(FALSE);
    ArrangeCaptionButtons();
    if (m_hWnd != NULL) {
        SendMessage(WM_NCPAINT);
    }
}

// A code is added only once, since FindButton stops at the first match. The new button belongs to
// the list and is deleted by RemoveAllCaptionButtons or the destructor.
void CRuzaMiniFrameWnd::AddButton(UINT hit) {
    if (FindButton(hit) != NULL) {
        return;
    }
    CRuzaCaptionButton* button = hit == kHitMenu ? new CRuzaCaptionMenuButton(hit) : new CRuzaCaptionButton(hit);
    button->m_bEnabled = TRUE;
    m_lstCaptionButtons.AddHead(button);
}

CRuzaCaptionButton* CRuzaMiniFrameWnd::FindButton(UINT hit) const {
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (button->GetHit() == hit) return button;
    }
    return NULL;
}

CRuzaCaptionButton* CRuzaMiniFrameWnd::FindButtonByPoint(CPoint screen) const {
    if (m_hWnd == NULL) {
        return NULL;
    }
    CRect window;
    GetWindowRect(window);
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0) {
        // Button rectangles count from the caption's start, which is on the right in a mirrored
        // window, so the point is mirrored as well: in a window from 100 to 300, a screen x of 290
        // becomes 110, which is 10 in window coordinates.
        screen.x = window.left + window.right - screen.x;
    }
    const CPoint point = screen - window.TopLeft();
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // Hidden buttons keep their old rectangle, so they are ruled out by their flag.
        if (!button->m_bHidden && button->GetRect().PtInRect(point)) return button;
    }
    return NULL;
}

void CRuzaMiniFrameWnd::ArrangeCaptionButtons() {
    if (m_hWnd == NULL) {
        return;
    }
    CRect caption;
    GetCaptionRect(caption);
    const CSize size = GetButtonSize();
    // Centres the buttons vertically in the caption.
    const int y = caption.top + (caption.Height() - size.cy) / 2;
    // Both groups read in the list's order: the right one laid out from the
    // right edge (from the list's end), the left one from the left edge.
    int right = caption.right;
    for (POSITION pos = m_lstCaptionButtons.GetTailPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetPrev(pos));
        if (button->m_bHidden || button->m_bLeftAlign) continue;
        // A button that no longer fits stands at the caption's left edge.
        button->m_ptOrigin = CPoint(std::max(right - (int)size.cx, (int)caption.left), y);
        // Each button leaves a gap before the next. With a right edge of 196 and buttons 16 wide,
        // the first stands at 180 and the second at 160.
        right = button->m_ptOrigin.x - kMiniFrameButtonGap;
    }
    int left = caption.left;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        if (button->m_bHidden || !button->m_bLeftAlign) continue;
        button->m_ptOrigin = CPoint(left, y);
        left += size.cx + kMiniFrameButtonGap;
    }
    // Tips are found by rectangle, so the tools move along with the buttons.
    UpdateTooltipRects();
}

void CRuzaMiniFrameWnd::RedrawCaptionButton(CRuzaCaptionButton* button) {
    if (button == NULL || m_hWnd == NULL) {
        return;
    }
    // Limits OnNcPaint to this one button. SendMessage returns only after the painting is done, so
    // the clip can be emptied right after it; left set, it would keep later paints to the same
    // spot.
    m_rectCaptionClip = button->GetRect();
    SendMessage(WM_NCPAINT);
    m_rectCaptionClip.SetRectEmpty();
    UpdateWindow();
}

// Makes the button under the cursor hot and cools the one before it. Does nothing while a popup
// menu is open, and treats a disabled button as none.
void CRuzaMiniFrameWnd::OnTrackCaptionButtons(CPoint screen) {
    if (CRuzaPopupMenu::GetActiveMenu() != NULL) {
        return;
    }
    // The menu button stays pushed while its menu is open.
    if (CRuzaCaptionButton* menu = FindButton(kHitMenu); menu != NULL && menu->m_bPushed && m_nHit == 0) {
        menu->m_bPushed = FALSE;
        RedrawCaptionButton(menu);
    }
    const UINT oldHot = m_nHotHit;
    CRuzaCaptionButton* button = FindButtonByPoint(screen);
    if (button != NULL && !button->m_bEnabled) {
        button = NULL;
    }
    m_nHotHit = button != NULL ? button->GetHit() : 0;
    if (button != NULL) {
        button->m_bHighlighted = TRUE;
    }
    if (m_nHotHit != oldHot) {
        // With no button under the cursor this passes NULL, which RedrawCaptionButton ignores.
        RedrawCaptionButton(button);
        if (CRuzaCaptionButton* old = FindButton(oldHot)) {
            old->m_bHighlighted = FALSE;
            RedrawCaptionButton(old);
        }
        // Capture is held as long as some button is hot, so the frame still hears the mouse after
        // it has left and can cool the button. During a press it is left alone, and it is released
        // only if this frame holds it.
        if (m_nHit == 0) {
            if (oldHot == 0 && m_nHotHit != 0) {
                SetCapture();
            } else if (oldHot != 0 && m_nHotHit == 0 && ::GetCapture() == m_hWnd) {
                ::ReleaseCapture();
            }
        }
    }
}

void CRuzaMiniFrameWnd::StopCaptionButtonsTracking() {
    if (m_nHit != 0) {
        CRuzaCaptionButton* pressed = FindButton(m_nHit);
        // Cleared before the capture is released, since ReleaseCapture sends a message at once and
        // its handler should find no press under way.
        m_nHit = 0;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        if (pressed != NULL) {
            pressed->m_bPushed = FALSE;
            RedrawCaptionButton(pressed);
        }
    }
    if (m_nHotHit != 0) {
        CRuzaCaptionButton* hot = FindButton(m_nHotHit);
        m_nHotHit = 0;
        // A drag uses the same capture, so it is kept while m_bCaptured is set.
        if (::GetCapture() == m_hWnd && !m_bCaptured) ::ReleaseCapture();
        if (hot != NULL) {
            hot->m_bHighlighted = FALSE;
            RedrawCaptionButton(hot);
        }
    }
}

void CRuzaMiniFrameWnd::OnNcMouseMove(UINT hit, CPoint point) {
    // Buttons are not tracked while the frame is being dragged or while the next move is to be
    // skipped.
    if (!m_bSkipNextMove && !m_bCaptured) {
        OnTrackCaptionButtons(point);
    }
    CWnd::OnNcMouseMove(hit, point);
}

void CRuzaMiniFrameWnd::OnPressButton(UINT hit) {
    // Only the menu button has a command here: the toolbar options menu of
    // a floating toolbar with a quick-customize button.
    if (hit != kHitMenu || CRuzaToolBar::IsCustomizeMode())
        return;
    // A menu is opened only when the button, a toolbar with a customize button and quick
    // customizing all come together; otherwise the press has no effect.
    auto* button = DYNAMIC_DOWNCAST(CRuzaCaptionMenuButton, FindButton(kHitMenu));
    auto* toolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar());
    CCustomizeButton* customize = toolbar != NULL ? toolbar->GetCustomizeButton() : NULL;
    if (button == NULL || customize == NULL || !toolbar->IsQuickCustomize() || m_hWnd == NULL)
        return;
    // Nothing here lets the button up again; OnTrackCaptionButtons does so once it finds no menu
    // open.
    button->m_bPushed = TRUE;
    RedrawCaptionButton(button);
    auto* popup = new CRuzaPopupMenu;
    customize->AddQuickCustomizeItems(popup);
    // Commands chosen from the menu go to the toolbar's own target rather than to this frame.
    popup->SetMessageWnd(toolbar->GetCommandTarget());
    // Just below the button: its corner taken as a client point.
    CPoint at = button->m_ptOrigin;
    ClientToScreen(&at);
    at.Offset(-2, -9);
    // A popup that could not be created has to be deleted here; a created one lives on after this
    // call.
    if (!popup->Create(this, at.x, at.y, NULL, FALSE, FALSE))
        delete popup;
}

// ---------------------------------------------------------------- tooltips

void CRuzaMiniFrameWnd::UpdateTooltips(BOOL force) {
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL) {
        return;
    }
    // Each button has one tool, numbered from 1 in list order. The tip text is fetched when
    // needed, so an equal count of buttons can keep the old tools; force rebuilds them all the
    // same.
    const int buttons = (int)m_lstCaptionButtons.GetCount();
    if (m_pToolTip->GetToolCount() == buttons && !force) {
        return;
    }
    for (int i = m_pToolTip->GetToolCount(); i > 0; --i) {
        m_pToolTip->DelTool(this, (UINT_PTR)i);
    }
    // Tools start with an empty rectangle, where no tip shows, until UpdateTooltipRects gives them
    // their places.
    const CRect empty(0, 0, 0, 0);
    for (int i = 0; i < buttons; ++i) {
        m_pToolTip->AddTool(this, LPSTR_TEXTCALLBACK, &empty, (UINT_PTR)(i + 1));
    }
    UpdateTooltipRects();
}

void CRuzaMiniFrameWnd::UpdateTooltipRects() {
    if (m_pToolTip == NULL || m_pToolTip->GetSafeHwnd() == NULL || m_hWnd == NULL) {
        return;
    }
    // Button rectangles are in window coordinates but tools want client coordinates, hence the
    // offset.
    const CPoint offset = RuzaWindowToClientOffset(*this);
    const int tools = m_pToolTip->GetToolCount();
    int index = 0;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL && index < tools; ++index) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // A hidden button gets an empty rectangle instead of being skipped, which keeps the tool
        // numbers in step with the list.
        CRect rect = button->m_bHidden ? CRect(0, 0, 0, 0) : button->GetRect() + offset;
        m_pToolTip->SetToolRect(this, (UINT_PTR)(index + 1), rect);
    }
}

BOOL CRuzaMiniFrameWnd::OnNeedTipText(UINT, NMHDR* nmhdr, LRESULT* result) {
    // Answers only its own tooltip control and stays silent while a menu is open.
    if (m_pToolTip == NULL || nmhdr->hwndFrom != m_pToolTip->GetSafeHwnd() ||
        CRuzaPopupMenu::GetActiveMenu() != NULL) {
        return FALSE;
    }
    const int id = (int)nmhdr->idFrom;
    if (id < 1 || id > (int)m_lstCaptionButtons.GetCount()) {
        return FALSE;
    }
    // Tool ids start at 1 and list positions at 0, so tool 1 belongs to the first button. The
    // check above keeps the index within the list.
    auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetAt(m_lstCaptionButtons.FindIndex(id - 1)));
    CString& text = MiniFrameTipText();
    // A text supplied by the button itself goes first; the hit code picks one only when there is
    // none.
    if (!button->GetCustomToolTip(text)) {
        switch (button->GetHit()) {
        case kHitClose:
            text.LoadString(IDS_RUZA_CLOSE_MINIFRAME);
            break;
        case kHitMaximize:
            text = _T("Maximize");
            break;
        case kHitRestore:
            text = _T("Restore Down");
            break;
        case kHitPin:
        case kHitPin2:
            text.LoadString(IDS_RUZA_AUTOHIDE_BAR);
            break;
        case kHitMenu:
            text.LoadString(IDS_RUZA_TOOLBAR_OPTIONS);
            break;
        default:
            return FALSE;
        }
    }
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(nmhdr);
    info->lpszText = const_cast<LPTSTR>((LPCTSTR)text);
    *result = 0;
    return TRUE;
}

LRESULT CRuzaMiniFrameWnd::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if ((wParam & RUZA_TOOLTIP_TYPE_MINIFRAME) != 0) {
        CRuzaTooltipFactory::CreateToolTip(m_pToolTip, this, RUZA_TOOLTIP_TYPE_MINIFRAME);
        // Forced, because the button count has not changed while the new tooltip control has no
        // tools yet.
        UpdateTooltips(TRUE);
    }
    return 0;
}

BOOL CRuzaMiniFrameWnd::PreTranslateMessage(MSG* msg) {
    // The tooltip control does not see mouse messages sent to the frame, so they are passed on to
    // it before being handled.
    if (RuzaIsToolTipRelayMessage(msg->message) && m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL) {
        m_pToolTip->RelayEvent(msg);
    }
    return CWnd::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- non-client painting

void CRuzaMiniFrameWnd::OnNcPaint() {
    // A hidden frame shows nothing; showing it paints the frame again.
    if (!IsWindowVisible()) {
        return;
    }
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    // While updates are locked nothing is painted.
    if (manager != NULL && manager->IsWindowUpdateLocked()) {
        return;
    }
    CWindowDC windowDC(this);
    CRect window, client;
    RuzaGetNcPaintRects(*this, window, client);

    CDC memory;
    CBitmap bitmap;
    CBitmap* oldBitmap = NULL;
    CDC* dc = &windowDC;
    // The frame is drawn into a bitmap first and copied in one go. If the bitmap cannot be made,
    // dc stays the window's own and the drawing goes straight to the screen.
    if (memory.CreateCompatibleDC(&windowDC) &&
        bitmap.CreateCompatibleBitmap(&windowDC, window.Width(), window.Height())) {
        oldBitmap = memory.SelectObject(&bitmap);
        dc = &memory;
    }
    // The client area belongs to the hosted bar. It is cut out of both DCs, so neither the drawing
    // nor the final copy goes over the bar.
    dc->ExcludeClipRect(client);
    windowDC.ExcludeClipRect(client);
    if (!m_rectCaptionClip.IsRectEmpty()) {
        dc->IntersectClipRect(m_rectCaptionClip);
        windowDC.IntersectClipRect(m_rectCaptionClip);
    }
    OnDrawBorder(dc);

    CRect caption;
    GetCaptionRect(caption);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const BOOL toolbar = IsToolbarFrame();
    // A toolbar's frame has no active look, whatever m_bActive says.
    const BOOL active = m_bActive && !toolbar;
    // The fill also returns the text colour that goes with it, which the title and the buttons
    // then use.
    const COLORREF text = look->OnFillMiniFrameCaption(dc, caption, this, active);
    int rightEdge = caption.right;
    int leftEdge = caption.left;
    BOOL anyRight = FALSE;
    BOOL anyLeft = FALSE;
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        button->m_clrText = text;
        if (button->m_bHidden) continue;
        const CRect rect = button->GetRect();
        if (button->m_bLeftAlign) {
            // The title gets the space between the two groups of buttons. With a caption from 4 to
            // 196, right-hand buttons at 180 and 160 and none on the left, it runs from 4 to 160,
            // and from 6 to 158 after the margin.
            leftEdge = anyLeft ? std::max(leftEdge, (int)rect.right + 2) : rect.right + 2;
            anyLeft = TRUE;
        } else {
            rightEdge = anyRight ? std::min(rightEdge, (int)rect.left) : rect.left;
            anyRight = TRUE;
        }
    }
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(text);
    CRuzaSystemData& sys = GetGlobalData();
    CFont* font = look->IsLargeCaptionFont()             ? &sys.fontLarge
                  : look->IsMiniFrameCaptionBold() ? &sys.fontBold
                                                       : &sys.fontRegular;
    CFont* oldFont = dc->SelectObject(font);
    CString title;
    GetCaptionText(title);
    // Upper case applies only to this copy of the title; the window text stays as it is.
    if (look->IsDockingCaptionUpperCase()) {
        title.MakeUpper();
    }
    CRect rectText(leftEdge, caption.top, rightEdge, caption.bottom);
    rectText.DeflateRect(2, 0);
    look->OnDrawCaptionText(dc, DYNAMIC_DOWNCAST(CRuzaDockingControlBar, GetFirstVisibleBar()), active, title,
                            rectText);
    // Font, colours and mode are put back because the same DC goes on to draw the buttons.
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    DrawCaptionButtons(dc);

    if (dc != &windowDC) {
        windowDC.BitBlt(0, 0, window.Width(), window.Height(), &memory, 0, 0, SRCCOPY);
        // The bitmap has to leave the DC before it is destroyed at the end of the function.
        memory.SelectObject(oldBitmap);
    }
}

void CRuzaMiniFrameWnd::OnDrawBorder(CDC* pDC) {
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager != NULL && manager->IsWindowUpdateLocked()) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    // Moved to start at 0, 0, since a window DC counts from the window's corner and not from the
    // screen's.
    window.OffsetRect(-window.TopLeft());
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) {
        border.SetRectEmpty();
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (auto* toolbar = DYNAMIC_DOWNCAST(CRuzaBaseToolBar, GetControlBar());
        toolbar != NULL && toolbar->IsKindOf(RUNTIME_CLASS(CRuzaToolBar))) {
        // A toolbar's frame is filled with the bar colour before its border goes on top; for other
        // bars the border call does the whole work.
        pDC->FillRect(window, &GetGlobalData().brushBarFace);
        look->OnDrawFloatingToolbarBorder(pDC, toolbar, window, border);
    } else {
        look->OnDrawMiniFrameBorder(pDC, this, window, border);
    }
}

void CRuzaMiniFrameWnd::DrawCaptionButtons(CDC* pDC) {
    const BOOL active = m_bActive && !IsToolbarFrame();
    const BOOL customizing = CRuzaToolBar::IsCustomizeMode();
    for (POSITION pos = m_lstCaptionButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(m_lstCaptionButtons.GetNext(pos));
        // While toolbars are being customized the buttons are enabled, and nothing here disables
        // them again afterwards.
        if (customizing) {
            button->m_bEnabled = TRUE;
        }
        // The pin shows pushed in while the frame is pinned.
        const BOOL maximized = !(button->GetHit() == kHitPin && m_bPinned);
        button->OnDraw(pDC, active, TRUE, maximized, !button->m_bEnabled);
        // The colour set by OnNcPaint holds for one paint only, so the next one takes it afresh
        // from the caption fill.
        button->m_clrText = CRuzaCaptionButton::kNoTextColor;
    }
}

// ---------------------------------------------------------------- hit testing and cursors

int CRuzaMiniFrameWnd::HitTest(CPoint point, BOOL detectCaption) {
    // While toolbars are being customized only a toolbar's frame reacts to the mouse.
    if (CRuzaToolBar::IsCustomizeMode() && !IsToolbarFrame()) {
        return HTNOWHERE;
    }
    CRect window;
    GetWindowRect(window);
    if (!window.PtInRect(point)) {
        return HTNOWHERE;
    }
    CRect client;
    GetClientRect(client);
    ClientToScreen(client);
    // The tests go from inside to outside: client area, caption, then the sizing edges. Zones that
    // overlap are settled by this order.
    if (client.PtInRect(point)) {
        return HTCLIENT;
    }
    CRect border;
    GetBorderSize(border);
    if (IsMaximized()) {
        border.SetRectEmpty();
    }
    const CRect caption(window.left + border.left, window.top + border.top, window.right - border.right,
                        window.top + border.top + GetCaptionHeight());
    if (caption.PtInRect(point)) {
        // Asked to, the whole caption answers HTCAPTION. Otherwise a button answers with its own
        // code and the rest of the caption as client area, so presses there come to the frame's
        // own mouse handlers and do not start the system's move.
        if (detectCaption) {
            return HTCAPTION;
        }
        if (CRuzaCaptionButton* button = FindButtonByPoint(point)) {
            return (int)button->GetHit();
        }
        return HTCLIENT;
    }
    // Without a border there are no sizing edges, so the base class answers.
    if (border.left == 0 && border.top == 0 && border.right == 0 && border.bottom == 0) {
        return (int)CWnd::OnNcHitTest(point);
    }
    const CRect& w = window;
    if (!IsToolbarFrame()) {
        // Corner zones are half a cursor wide, wider than the border, which makes them easier to
        // catch. With a cursor of 32 and a border of 4, the point 10, 2 from the frame's corner
        // sizes from the top left and 50, 2 from the top. The caption was tested before, so it
        // keeps its part of the corners.
        const int cx = ::GetSystemMetrics(SM_CXCURSOR) / 2;
        const int cy = ::GetSystemMetrics(SM_CYCURSOR) / 2;
        const struct {
            CRect rect;
            int hit;
        } zones[] = {
            {CRect(w.left, w.top, w.left + cx, w.top + cy), HTTOPLEFT},
            {CRect(w.left + cx, w.top, w.right - cx, w.top + border.top), HTTOP},
            {CRect(w.right - cx, w.top, w.right, w.top + cy), HTTOPRIGHT},
            {CRect(w.right - border.right, w.top + cy, w.right, w.bottom - cy), HTRIGHT},
            {CRect(w.right - cx, w.bottom - cy, w.right, w.bottom), HTBOTTOMRIGHT},
            {CRect(w.left + cx, w.bottom - border.bottom, w.right - cx, w.bottom), HTBOTTOM},
            {CRect(w.left, w.bottom - cy, w.left + cx, w.bottom), HTBOTTOMLEFT},
            {CRect(w.left, w.top + cy, w.left + border.left, w.bottom - cy), HTLEFT},
        };
        for (const auto& zone : zones) {
            if (zone.rect.PtInRect(point)) return zone.hit;
        }
    } else {
        // A toolbar's frame has no corner zones and sizes one way at a time. Where two edges meet
        // the first in the list wins, so the top left pixel counts as the top.
        const struct {
            CRect rect;
            int hit;
        } edges[] = {
            {CRect(w.left, w.top, w.right, w.top + border.top), HTTOP},
            {CRect(w.left, w.top, w.left + border.left, w.bottom), HTLEFT},
            {CRect(w.left, w.bottom - border.bottom, w.right, w.bottom), HTBOTTOM},
            {CRect(w.right - border.right, w.top, w.right, w.bottom), HTRIGHT},
        };
        for (const auto& edge : edges) {
            if (edge.rect.PtInRect(point)) return edge.hit;
        }
    }
    return (int)CWnd::OnNcHitTest(point);
}

LRESULT CRuzaMiniFrameWnd::OnNcHitTest(CPoint point) {
    return HitTest(point, FALSE);
}

BOOL CRuzaMiniFrameWnd::OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
    LPCTSTR cursor = NULL;
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        cursor = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        cursor = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        cursor = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        cursor = IDC_SIZENESW;
        break;
    default:
        // The caption and its buttons use codes not listed above, so the base class picks their
        // cursor.
        return CWnd::OnSetCursor(wnd, hit, message);
    }
    ::SetCursor(::LoadCursor(NULL, cursor));
    return TRUE;
}

// ---------------------------------------------------------------- focus and activation

BOOL CRuzaMiniFrameWnd::OnNcActivate(BOOL active) {
    // Frames with this style take their state from OnFloatStatus and not from this message.
    if ((GetStyle() & MFS_SYNCACTIVE) != 0) {
        if ((m_nFlags & WF_KEEPMINIACTIVE) != 0) {
            return FALSE;
        }
    } else {
        const BOOL focused = ::GetFocus() == m_hWnd;
        if (focused != m_bActive) {
            m_bActive = focused;
            if (GetDockManagerOfFrame() != NULL) SendMessage(WM_NCPAINT);
        }
    }
    // The base class is not called, so the system does not paint a standard caption over the one
    // drawn here.
    UpdateShadowColor();
    return TRUE;
}

LRESULT CRuzaMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM) {
    const BOOL sync = (GetStyle() & MFS_SYNCACTIVE) != 0;
    if (wParam & (FS_SHOW | FS_HIDE)) {
        const BOOL show = (wParam & FS_SHOW) != 0;
        // Shows or hides without moving, raising or activating the frame.
        SetWindowPos(NULL, 0, 0, 0, 0,
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                         SWP_NOACTIVATE);
    }
    if (wParam & (FS_ENABLE | FS_DISABLE)) {
        EnableWindow((wParam & FS_ENABLE) != 0);
    }
    // Only frames with the style follow their owner's activation; others ignore these flags.
    if (sync && (wParam & (FS_ACTIVATE | FS_DEACTIVATE))) {
        const BOOL active = (wParam & FS_ACTIVATE) != 0;
        if (active != m_bActive) {
            m_bActive = active;
            // OnNcActivate looks at this style, so it is taken off just while the message runs and
            // put back right after.
            ModifyStyle(MFS_SYNCACTIVE, 0);
            SendMessage(WM_NCACTIVATE, active);
            ModifyStyle(0, MFS_SYNCACTIVE);
            SendMessage(WM_NCPAINT);
        }
    }
    // Answers TRUE only to the question whether this frame activates with its owner, the one
    // OnNcCreate puts to a foreground window.
    return sync && (wParam & FS_SYNCACTIVE) != 0;
}

LRESULT CRuzaMiniFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    HWND focus = ::GetFocus();
    // The frame counts as active while it or a window inside it has the focus. Checked at idle
    // time, this catches focus moves between child windows, which send the frame no message.
    const BOOL active = focus != NULL && (focus == m_hWnd || ::IsChild(m_hWnd, focus));
    if (active != m_bActive) {
        m_bActive = active;
        SendMessage(WM_NCPAINT);
        UpdateShadowColor();
    }
    // A floating frame is a top-level window, so its bars get their idle updates passed on from
    // here.
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    return 0;
}

int CRuzaMiniFrameWnd::OnMouseActivate(CWnd* topParent, UINT hit, UINT message) {
    if (DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar()) != NULL) {
        // Kept as the layer has it: the cursor is taken in client
        // coordinates before the (screen) hit test, so nearly every click
        // on a floating toolbar leaves the activation where it was.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        if (HitTest(cursor, TRUE) != HTCLIENT) {
            // Brings the frame to the front without activating it, so the window being worked in
            // keeps the activation.
            SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return MA_NOACTIVATE;
        }
    }
    return CWnd::OnMouseActivate(topParent, hit, message);
}

void CRuzaMiniFrameWnd::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    if (DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar()) != NULL) {
        // A toolbar's frame only borrows the focus; OnExitSizeMove gives it back to this window.
        m_hPreviousFocus = oldWnd != NULL ? oldWnd->GetSafeHwnd() : NULL;
    }
    CRuzaBaseControlBar* bar = GetFirstVisibleBar();
    if (bar != NULL && bar->CanFocus()) {
        bar->SetFocus();
    }
    // For a popup GetParent gives the owner, which comes to the front along with the frame but is
    // not activated.
    if (CWnd* parent = GetParent())
        parent->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT CRuzaMiniFrameWnd::OnExitSizeMove(WPARAM, LPARAM) {
    // The remembered window may have been destroyed during the move, so the handle is tested
    // first; it is forgotten either way.
    if (m_hPreviousFocus != NULL && ::IsWindow(m_hPreviousFocus)) {
        ::SetFocus(m_hPreviousFocus);
    }
    m_hPreviousFocus = NULL;
    if (auto* toolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, GetControlBar()); toolbar != NULL && toolbar->GetSafeHwnd()) {
        CRect client;
        GetClientRect(client);
        // The toolbar wraps its buttons anew only if the width is off by more than 2: with a
        // stored width of 200, a client area of 203 wraps again and one of 202 does not.
        if (std::abs(toolbar->GetMRUWidth() - client.Width()) > 2) {
            toolbar->CalcSize(client.Width(), FALSE);
            toolbar->AdjustLayout();
        }
    }
    return 0;
}

// ---------------------------------------------------------------- shadow

BOOL CRuzaMiniFrameWnd::CreateShadow(BOOL reposition) {
    // Made only if the look has thin borders, shadows are switched on, a window exists and there
    // is no shadow yet. FALSE also covers a shadow that was there already, so it is not a sign of
    // failure.
    if (!CRuzaVisualManager::GetInstance()->IsThinFrameBorders() || m_pShadow != NULL ||
        !GetGlobalData().windowShadowsEnabled || m_hWnd == NULL) {
        return FALSE;
    }
    m_pShadow = new CRuzaShadowManager(this, TRUE);
    const BOOL made = m_bIsToolbar ? m_pShadow->Create(CSize(4, 4), -1, 75, 0.0, 0.0)
                                   : m_pShadow->Create(CSize(6, 6), -1, -1, 0.0, 0.65);
    if (!made) {
        // A shadow that could not be built is deleted at once, so a pointer that is not NULL means
        // a working shadow.
        delete m_pShadow;
        m_pShadow = NULL;
        return FALSE;
    }
    UpdateShadowColor();
    if (reposition) {
        m_pShadow->UpdatePosition();
    }
    return TRUE;
}

void CRuzaMiniFrameWnd::UpdateShadowColor() {
    if (m_pShadow != NULL) {
        // Inactive frames and toolbars get a grey shadow; an active frame with another bar passes
        // -1 instead of a colour.
        m_pShadow->UpdateShadow(!m_bActive || m_bIsToolbar ? RGB(192, 192, 192) : (COLORREF)-1);
    }
}

void CRuzaMiniFrameWnd::OnShowWindow(BOOL show, UINT status) {
    CWnd::OnShowWindow(show, status);
    if (show) {
        // The shadow exists only while the frame is shown; it is deleted on hiding and made again
        // on the next show.
        CreateShadow(TRUE);
    } else {
        delete m_pShadow;
        m_pShadow = NULL;
    }
}

LRESULT CRuzaMiniFrameWnd::OnChangeVisualManager(WPARAM wParam, LPARAM lParam) {
    // The new look may want another caption height, so this comes before the frame is recalculated
    // and painted.
    CalcCaptionHeight();
    if (m_pHostedBar != NULL && m_pHostedBar->GetSafeHwnd() != NULL) {
        m_pHostedBar->SendMessageToDescendants(RUZA_CHANGEVISUALMANAGER, wParam, lParam, TRUE, FALSE);
    }
    // Whether a shadow is wanted depends on the look, so the old one goes and CreateShadow decides
    // again, for a visible frame only.
    delete m_pShadow;
    m_pShadow = NULL;
    if ((GetStyle() & WS_VISIBLE) != 0) {
        CreateShadow(FALSE);
    }
    MiniFrameRecalcFrame(this);
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    return 0;
}

// ---------------------------------------------------------------- roll-up and timers

void CRuzaMiniFrameWnd::IsRollDown() {
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar != NULL && (bar->GetControlBarStyle() & kMiniFrameRollUpStyle) != 0) {
        EnableRollUp();
    }
}

void CRuzaMiniFrameWnd::IsRollUp() {
    CRuzaBaseControlBar* bar = GetControlBar();
    if (bar == NULL || (bar->GetControlBarStyle() & kMiniFrameRollUpStyle) == 0) {
        DisableRollUp();
    }
}

void CRuzaMiniFrameWnd::EnableRollUp() {
    // The timer id doubles as the sign that rolling up is on, so a second call changes nothing.
    if (m_nRollTimerID != 0 || m_hWnd == NULL) {
        return;
    }
    m_nRollTimerID = SetTimer(kTimerRollUp, kRollUpInterval, NULL);
    // The pin comes and goes with rolling up: pinned, the frame stays open when the cursor leaves.
    SetCaptionButtons(m_dwCaptionButtons | kButtonPin);
}

void CRuzaMiniFrameWnd::DisableRollUp() {
    if (m_nRollTimerID == 0) {
        return;
    }
    if (m_hWnd != NULL) KillTimer(kTimerRollUp);
    m_nRollTimerID = 0;
    SetCaptionButtons(m_dwCaptionButtons & ~kButtonPin);
}

BOOL CRuzaMiniFrameWnd::CheckRollUpCondition() {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    // Being inside the rectangle is not enough: another window may cover the frame there, and then
    // it must not open.
    return window.PtInRect(cursor) && CWnd::WindowFromPoint(cursor) == this;
}

BOOL CRuzaMiniFrameWnd::IsCursorInsideOrRolledDown() {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(window);
    // TRUE when the cursor is outside the frame and the frame is not pinned, which is the moment
    // to roll up.
    return !window.PtInRect(cursor) && !m_bPinned;
}

// Runs on each tick of the roll-up timer and compares the cursor's place with the frame's state. A
// rolled-up frame opens when the cursor is on it; an open one rolls up when the cursor has left
// and it is not pinned.
void CRuzaMiniFrameWnd::OnMovingFrame() {
    CRuzaDockManager* manager = GetDockManagerOfFrame();
    if (manager != NULL && manager->IsWindowUpdateLocked()) {
        return;
    }
    CRect window;
    GetWindowRect(window);
    if (m_bRolledUp) {
        if (CheckRollUpCondition()) {
            SetWindowPos(NULL, 0, 0, window.Width(), m_nHeightBeforeRollUp, SWP_NOMOVE | SWP_NOZORDER);
            m_bRolledUp = FALSE;
        }
    } else if (IsCursorInsideOrRolledDown()) {
        CRect client;
        GetClientRect(client);
        // Kept before the resize, as it is what the frame opens to again. A frame 150 high with a
        // client area of 122 rolls up to 28, leaving caption and border, and later returns to 150.
        m_nHeightBeforeRollUp = window.Height();
        SetWindowPos(NULL, 0, 0, window.Width(), window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
        m_bRolledUp = TRUE;
    }
}

// Each call starts the wait afresh, so a dock check comes only after the cursor has rested for the
// whole delay. A delay of 0 just stops the timer.
void CRuzaMiniFrameWnd::RestartDockCheckTimer(UINT delay) {
    if (m_hWnd == NULL) {
        return;
    }
    KillTimer(kTimerDockCheck);
    m_nDockTimerID = 0;
    if (delay != 0) {
        m_nDockTimerID = SetTimer(kTimerDockCheck, delay, NULL);
    }
}

void CRuzaMiniFrameWnd::OnTimer(UINT_PTR id) {
    if (id == kTimerDockCheck) {
        // A window timer repeats until it is killed, and this one is meant to fire once. It is
        // stopped before docking, which may take the bar out of the frame.
        KillTimer(kTimerDockCheck);
        m_nDockTimerID = 0;
        // The cursor rested: the bar may dock now (and leave this frame).
        if (m_bCaptured) {
            NotifyMoveToFrame();
        }
        // Returns without touching the frame any further, since docking may have emptied it.
        return;
    }
    if (id == kTimerRollUp) {
        OnMovingFrame();
    }
    CWnd::OnTimer(id);
}

// ---------------------------------------------------------------- maximize

void CRuzaMiniFrameWnd::Maximize() {
    // Saved before the move; Restore goes back to this rectangle.
    GetWindowRect(m_rectRestore);
    CRect work;
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    // Takes the monitor nearest the frame's top left corner, so a frame on a second screen is
    // maximized there. If the monitor cannot be read, the primary screen's work area is used.
    HMONITOR monitor = ::MonitorFromPoint(m_rectRestore.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (monitor != NULL && ::GetMonitorInfo(monitor, &info)) {
        work = info.rcWork;
    } else {
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    }
    if (CRuzaCaptionButton* button = FindButton(kHitMaximize)) {
        // The same button object serves both ways and only its code changes, so a search for
        // kHitMaximize finds nothing until Restore changes it back.
        button->m_nHit = kHitRestore;
    }
    SetWindowPos(&CWnd::wndTop, work.left, work.top, work.Width(), work.Height(), SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}

void CRuzaMiniFrameWnd::Restore() {
    // An empty rectangle means that the frame was not maximized, or has been restored already.
    if (m_rectRestore.IsRectEmpty()) {
        return;
    }
    if (CRuzaCaptionButton* button = FindButton(kHitRestore)) {
        button->m_nHit = kHitMaximize;
    }
    // Copied and emptied before the window moves, so handlers that run during SetWindowPos find no
    // rectangle left to restore.
    const CRect rect = m_rectRestore;
    m_rectRestore.SetRectEmpty();
    SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ArrangeCaptionButtons();
    SendMessage(WM_NCPAINT);
}
