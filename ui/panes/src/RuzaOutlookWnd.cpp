/*
 * Shows a stack of page buttons and the active page in one of two layouts. In classic mode the
 * page opens between the buttons up to the active one and those after it; in navigation pane mode
 * a caption and page sit above a draggable splitter, the button stack and a toolbar for pages left
 * out. RecalcLayout computes the rectangles that painting, hit testing and the toolbar then read,
 * so a change of pages, counts or mode needs it before the next use. SetActiveTab switches pages,
 * with an optional animation in classic mode.
 */
#include "ui/panes/RuzaOutlookWnd.h"

#include "afx/afx.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingCBWrapper.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaOutlookBar.h"
#include "ui/panes/RuzaOutlookBarPane.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/panes/RuzaOutlookOptionsDlg.h"
#include "ui/panes/RuzaTabInfo.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/input.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CRuzaOutlookWnd, CRuzaBaseTabWnd)

BOOL CRuzaOutlookWnd::m_bEnableAnimation = FALSE;

namespace {
// The scroll buttons' glyphs and repeat delay.
constexpr int kOutlookWndGlyphUp = 24;
constexpr int kOutlookWndGlyphDown = 13;
constexpr int kOutlookWndRepeatDelay = 100;
// Navigation pane: the toolbar's margin above its icons.
constexpr int kOutlookWndToolbarMargin = 12;
// Animation: pixels a round and the pause between rounds.
constexpr int kOutlookWndAnimationStep = 30;
constexpr DWORD kOutlookWndAnimationPause = 10;
// The strip above a visible caption.
constexpr int kOutlookWndCaptionStrip = 5;
// Page buttons: the icon's inset and the label's insets.
constexpr int kOutlookWndIconInset = 4;
constexpr int kOutlookWndLabelInset = 8;
constexpr int kOutlookWndDetachInset = 11;
// The id of the bottom toolbar.
constexpr UINT kOutlookWndToolbarId = 0xE800;
// The flat toolbar style.
constexpr DWORD kOutlookWndToolbarFlat = 0x0800;

CWnd* OutlookWndPageOf(CWnd* wnd) {
    // A page packed in a wrapper is reached through it.
    if (auto* wrapper = DYNAMIC_DOWNCAST(CRuzaDockingCBWrapper, wnd)) return wrapper->GetWrappedWnd();
    return wnd;
}
}  // namespace

BEGIN_MESSAGE_MAP(CRuzaOutlookWnd, CRuzaBaseTabWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_MESSAGE(WM_PRINTCLIENT, &CRuzaOutlookWnd::OnPrintClient)
    ON_COMMAND_RANGE(RUZA_OUTLOOK_SHOW_MORE, RUZA_OUTLOOK_LAST_COMMAND, &CRuzaOutlookWnd::OnToolbarCommand)
    ON_UPDATE_COMMAND_UI_RANGE(RUZA_OUTLOOK_SHOW_MORE, RUZA_OUTLOOK_LAST_COMMAND,
                               &CRuzaOutlookWnd::OnUpdateToolbarCommand)
END_MESSAGE_MAP()

CRuzaOutlookWnd::CRuzaOutlookWnd()
    : m_bShowCaption(TRUE),
      m_bDrawFrame(TRUE),
      m_bDrawPageLine(TRUE),
      m_nBorderSize(0),
      m_bIsTracking(FALSE),
      m_nVisibleButtons(-1),
      m_nMaxVisibleButtons(0),
      m_bDontAdjustLayout(FALSE),
      m_bScrollButtons(FALSE),
      m_nPageButtonTextAlign(6),
      m_sizeToolbarImage(0, 0),
      m_bIsToolbarImageAlpha(FALSE),
      m_bPrintClient(FALSE) {
    m_bActivateOnBtnUp = TRUE;
    m_bEnableTabSwap = FALSE;
    for (CRuzaOutlookSrcrollButton* button : {&m_btnUp, &m_btnDown}) {
        button->m_nFlatStyle = CRuzaButton::BUTTONSTYLE_SEMIFLAT;
        button->m_bDrawFocus = FALSE;
    }
    m_wndToolBar.SetOutlookWnd(this);
}

CRuzaOutlookWnd::~CRuzaOutlookWnd() = default;

BOOL CRuzaOutlookWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
    if (!CWnd::Create(NULL, _T(""), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id))
        return FALSE;
    // The button height must be set before a layout can work, since RecalcLayout does nothing
    // while it is 0.
    SetTabsHeight();
    EnableHighlightTabs(TRUE);
    return TRUE;
}

int CRuzaOutlookWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CRuzaBaseTabWnd::OnCreate(lpcs) == -1) return -1;
    const CRect empty(0, 0, 0, 0);
    // Both scroll buttons get the same ID, so OnCommand tells them apart by window handle.
    m_btnUp.Create(_T(""), WS_CHILD | BS_PUSHBUTTON, empty, this, (UINT)-1);
    m_btnUp.SetStdImage(kOutlookWndGlyphUp, 0);
    m_btnUp.SetAutoRepeatDelay(kOutlookWndRepeatDelay);
    m_btnDown.Create(_T(""), WS_CHILD | BS_PUSHBUTTON, empty, this, (UINT)-1);
    m_btnDown.SetStdImage(kOutlookWndGlyphDown, 0);
    m_btnDown.SetAutoRepeatDelay(kOutlookWndRepeatDelay);

    m_wndToolBar.CreateEx(this, kOutlookWndToolbarFlat, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE,
                          CRect(0, 0, 0, 0), kOutlookWndToolbarId);
    // As owner, with routing through the frame turned off, this window receives the toolbar's
    // commands in its own message map.
    m_wndToolBar.SetOwner(this);
    m_wndToolBar.EnableLargeIcons(FALSE);
    m_wndToolBar.SetRouteCommandsViaFrame(FALSE);
    m_wndToolBar.SetDrawBorders(FALSE);
    // The gripper requested at creation is taken away again along with the borders, as the bar
    // fills a fixed row and is not dragged.
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
    return 0;
}

// Gives NULL before the window exists or when the parent is of another class, so callers must test
// the result.
CRuzaOutlookBar* CRuzaOutlookWnd::GetParentOutlookBar() const {
    return GetSafeHwnd() != NULL ? DYNAMIC_DOWNCAST(CRuzaOutlookBar, GetParent()) : NULL;
}

// The mode is read from the parent bar on each call and not stored here. After the bar changes
// mode, the rectangles are stale until the next RecalcLayout.
BOOL CRuzaOutlookWnd::IsNavigationPaneMode() const {
    CRuzaOutlookBar* bar = GetParentOutlookBar();
    return bar != NULL && bar->IsMode2003();
}

BOOL CRuzaOutlookWnd::IsTabDetachable(int iTab) const {
    return IsNavigationPaneMode() ? FALSE : CRuzaBaseTabWnd::IsTabDetachable(iTab);
}

BOOL CRuzaOutlookWnd::CanRestoreTabAttributes() const {
    return IsNavigationPaneMode() ? FALSE : CRuzaBaseTabWnd::CanRestoreTabAttributes();
}

// Loads a strip of toolbar icons, each cx wide and as high as the bitmap, so 64 by 16 with cx 16
// gives four. The bitmap and sizes are checked before the old list is deleted, so a failed load
// keeps the old icons. The toolbar shows the new ones after the next UpdateToolBar.
BOOL CRuzaOutlookWnd::SetToolbarImageList(UINT bitmapId, int cx, COLORREF clrTransparent) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    if (cx <= 0 || info.bmHeight <= 0) return FALSE;
    m_imagesToolbar.DeleteImageList();
    if (!m_imagesToolbar.Create(cx, info.bmHeight, ILC_COLOR32 | ILC_MASK, 0, 0)) return FALSE;
    m_imagesToolbar.Add(&bitmap, clrTransparent);
    m_sizeToolbarImage = CSize(cx, info.bmHeight);
    return TRUE;
}

// ---------------------------------------------------------------- areas

void CRuzaOutlookWnd::GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const {
    // Joins the button rectangles into a group above the page and one below it. Pages without a
    // button are skipped.
    rectTabAreaTop.SetRectEmpty();
    rectTabAreaBottom.SetRectEmpty();
    BOOL inTop = TRUE;
    for (int i = 0; i < m_iTabsNum; ++i) {
        const CRect rect = TabAt(i)->m_rect;
        if (rect.IsRectEmpty()) continue;
        if (inTop) {
            if (rectTabAreaTop.IsRectEmpty()) {
                rectTabAreaTop = rect;
                continue;
            }
            // A button that starts exactly where the last one ended belongs to the top group. The
            // first gap, where the classic page area lies, starts the bottom group, and no later
            // button returns to the top one. In navigation mode the stack has no gap, so the
            // bottom area stays empty.
            if (rect.top == rectTabAreaTop.bottom) {
                rectTabAreaTop.bottom = rect.bottom;
                continue;
            }
            inTop = FALSE;
        }
        if (rectTabAreaBottom.IsRectEmpty())
            rectTabAreaBottom = rect;
        else
            rectTabAreaBottom.bottom += rect.Height();
    }
    // The docking framework keeps its rectangles on the screen.
    if (!rectTabAreaTop.IsRectEmpty()) ClientToScreen(rectTabAreaTop);
    if (!rectTabAreaBottom.IsRectEmpty()) ClientToScreen(rectTabAreaBottom);
}

BOOL CRuzaOutlookWnd::IsPtInTabArea(CPoint point) const {
    // The caller's point is in client coordinates; the areas are on the
    // screen.
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect top, bottom;
    GetTabArea(top, bottom);
    return top.PtInRect(screen) || bottom.PtInRect(screen);
}

// Returns NULL over a visible page's button and the parent bar elsewhere. The point must be in
// client coordinates, like the button rectangles.
CWnd* CRuzaOutlookWnd::FindTargetWnd(const CPoint& pt) {
    for (int i = 0; i < m_iTabsNum; ++i) {
        CRuzaTabInfo* tab = TabAt(i);
        if (tab->m_bVisible && tab->m_rect.PtInRect(pt)) return NULL;
    }
    return GetParent();
}

// ---------------------------------------------------------------- layout

void CRuzaOutlookWnd::RecalcLayout() {
    if (GetSafeHwnd() == NULL) return;
    const int h = GetTabsHeight();
    // Size messages can arrive before Create sets the button height, and LayoutNavigationPane
    // divides by it.
    if (h == 0) return;
    const BOOL navigation = IsNavigationPaneMode();

    // 1.
    const int toolbarHeight = navigation ? ToolbarHeight() : 0;
    // 2.
    if (m_btnUp.GetSafeHwnd() != NULL) {
        // Cancels a press in progress before the buttons may move from under the mouse.
        m_btnUp.SendMessage(WM_CANCELMODE);
        m_btnDown.SendMessage(WM_CANCELMODE);
    }
    CRect client;
    GetClientRect(client);
    CRect r = client;
    r.DeflateRect(m_nBorderSize + 1, m_nBorderSize + 1);
    m_rectWndArea = r;
    const BOOL drawButtons = GetVisibleTabsNum() > 1 || !IsHideSingleTab();
    // 3. and 4.
    if (!navigation) {
        m_rectCaption.SetRectEmpty();
        m_rectSplitter.SetRectEmpty();
        if (drawButtons) m_rectWndArea.DeflateRect(0, 1);
    } else {
        LayoutNavigationPane(r, toolbarHeight);
    }
    // 5. and 6.
    for (int i = 0; i < m_iTabsNum; ++i)
        TabAt(i)->m_rect.SetRectEmpty();
    // When a single page's button is hidden the rectangles stay empty. An empty rectangle marks a
    // page without a button, and painting, hit testing and UpdateToolBar rely on that.
    if (drawButtons) LayoutPageButtons(r, toolbarHeight);
    // 7.
    PlacePages();
    // 8.
    ShowAfterLayout(r, toolbarHeight);
}

int CRuzaOutlookWnd::ToolbarHeight() const {
    CSize image = m_imagesToolbar.GetSafeHandle() != NULL ? m_sizeToolbarImage : GetImageSize();
    if (image.cy == 0) image.cy = 16;
    const double scale = GetGlobalData().GetImageScale();
    const int margin = scale != 1.0 ? (int)(kOutlookWndToolbarMargin * scale + 0.5) : kOutlookWndToolbarMargin;
    return image.cy + margin;
}

void CRuzaOutlookWnd::LayoutNavigationPane(const CRect& r, int toolbarHeight) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    CRuzaSystemData& sys = GetGlobalData();
    const int h = GetTabsHeight();
    const int visible = GetVisibleTabsNum();
    const int c = vm->IsOutlookCaptionVisible() ? 4 : 1;
    // The value -1 means all pages. It is resolved here, along with a count left too high after
    // pages were hidden.
    if (m_nVisibleButtons == -1 || m_nVisibleButtons > visible) m_nVisibleButtons = visible;
    // Never below 0 in a window lower than one button and the toolbar.
    m_nMaxVisibleButtons = std::max(0, std::min(visible, (r.Height() - h - toolbarHeight) / (2 * h)));
    // Dividing by twice the button height keeps the stack to about half the pane. With a height of
    // 400, buttons of 30 and a toolbar of 28 the limit is 342 / 60 = 5. The wanted count is not
    // lowered to it, so a stack of 8 cut to 5 grows back when the window does.
    const int shown = std::min(m_nMaxVisibleButtons, m_nVisibleButtons);
    if (m_bShowCaption) {
        const int textHeight = vm->IsLargeCaptionFont() ? sys.textHeightLarge : sys.textHeight;
        m_rectCaption = r;
        m_rectCaption.bottom = m_rectCaption.top + textHeight + 2 * CRuzaTabWnd::TAB_TEXT_MARGIN;
        // Only the top moves, so the caption gets 3 pixels lower in height and its bottom, where
        // the page begins, stays put.
        if (c == 4) m_rectCaption.top += 3;
    } else {
        m_rectCaption.SetRectEmpty();
    }
    m_rectSplitter = r;
    // The splitter lies directly on the button stack. Five buttons of 30 over a 28 pixel toolbar
    // put its bottom 178 pixels above the lower edge.
    m_rectSplitter.bottom = r.bottom - (h * shown + toolbarHeight);
    m_rectSplitter.top = m_rectSplitter.bottom - vm->GetOutlookSplitterHeight();
    // Without a caption the page starts at r.top, or 3 pixels lower when the visual manager shows
    // the caption strip.
    m_rectWndArea.top = m_bShowCaption ? m_rectCaption.bottom : r.top - 1 + c;
    m_rectWndArea.bottom = m_rectSplitter.top;
}

// Places the buttons of visible pages from the top down. The classic layout also sets the page
// area here, because it depends on where the active button ends.
void CRuzaOutlookWnd::LayoutPageButtons(const CRect& r, int toolbarHeight) {
    const int h = GetTabsHeight();
    const BOOL navigation = IsNavigationPaneMode();
    int y = navigation ? m_rectSplitter.bottom : r.top;
    for (int i = 0; i < m_iTabsNum; ++i) {
        CRuzaTabInfo* tab = TabAt(i);
        if (!tab->m_bVisible) continue;
        CRect rect(r.left, y, r.right + 1, y + h);
        // A button that would start inside the toolbar row gets an empty rectangle, which sends
        // its page to the toolbar. With r.bottom 400, a toolbar of 28 and two shown buttons of 30,
        // the buttons start at 312 and 342, and the third, at 372, is left out.
        if (navigation && rect.top >= r.bottom - toolbarHeight) rect.SetRectEmpty();
        tab->m_rect = rect;
        if (navigation) {
            y += h;
            continue;
        }
        // The active page's row and the one after it each give up a square at the right end, the
        // first for the up button and the second for the down button.
        if (m_bScrollButtons && (i == m_iActiveTab || i == m_iActiveTab + 1)) {
            tab->m_rect.right -= h;
            CRuzaOutlookSrcrollButton& button = i == m_iActiveTab ? m_btnUp : m_btnDown;
            button.SetWindowPos(NULL, tab->m_rect.right, tab->m_rect.top, h, h, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (i != m_iActiveTab) {
            y += h;
            continue;
        }
        // The active page ends the top group.
        int visibleAfter = 0;
        for (int j = i + 1; j < m_iTabsNum; ++j)
            visibleAfter += TabAt(j)->m_bVisible ? 1 : 0;
        // The page fills the space between the two groups. With r from 1 to 299, buttons of 20,
        // five pages and the second active, the page runs from 41 to 239 and the rest start at
        // 240; the free row at 239 takes the line that Draw adds.
        m_rectWndArea.top = y + h;
        m_rectWndArea.bottom = r.bottom - h * visibleAfter;
        y = r.bottom - h * visibleAfter + 1;
    }
    // 6. The last visible page active: the down button goes to the
    // bottom-right corner.
    if (!navigation && m_bScrollButtons) {
        int lastVisible = -1;
        GetLastVisibleTab(lastVisible);
        if (m_iActiveTab == lastVisible && lastVisible >= 0) {
            // No row follows the active page here, so the page area gives up one row to hold the
            // down button.
            m_rectWndArea.bottom -= h;
            m_btnDown.SetWindowPos(NULL, r.right - h + 1, r.bottom - h + 1, h, h, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void CRuzaOutlookWnd::ShowAfterLayout(const CRect& r, int toolbarHeight) {
    // In classic mode a window with no visible page is hidden here and not shown again by this
    // method.
    const BOOL navigation = IsNavigationPaneMode();
    if (!navigation && GetVisibleTabsNum() == 0)
        ShowWindow(SW_HIDE);
    else
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!navigation) {
        if (m_wndToolBar.GetSafeHwnd() != NULL) m_wndToolBar.ShowWindow(SW_HIDE);
        if (m_bScrollButtons) {
            m_btnUp.RedrawWindow();
            m_btnDown.RedrawWindow();
        }
        if (GetParent() != NULL) GetParent()->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_FRAME);
    } else if (m_wndToolBar.GetSafeHwnd() != NULL) {
        // The rebuild lays the bar out to its own size, stretched no wider
        // than the row; the place and size given here then hold.
        m_wndToolBar.SetMaximumStretchedLength(r.Width());
        // UpdateToolBar picks the pages whose rectangles are empty, so it can only run after
        // LayoutPageButtons.
        UpdateToolBar();
        m_wndToolBar.SetWindowPos(NULL, r.left, r.bottom - toolbarHeight, r.Width(), toolbarHeight,
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

// Gives the page area to all visible pages with a live window, not only to the active one, so the
// hidden ones have the right size before they are shown.
void CRuzaOutlookWnd::PlacePages() {
    for (int i = 0; i < m_iTabsNum; ++i) {
        CRuzaTabInfo* tab = TabAt(i);
        if (!tab->m_bVisible || !CRuzaWindowGuard::HasLiveWindow(tab->m_pWnd)) continue;
        auto* pane = DYNAMIC_DOWNCAST(CRuzaOutlookBarPane, OutlookWndPageOf(tab->m_pWnd));
        // The size-only flag goes to the inner pane, while the window that is moved may be its
        // wrapper. The flag is on only for the SetWindowPos call, during layouts started by the
        // splitter, the button count commands or the options dialog.
        if (pane != NULL && m_bDontAdjustLayout) pane->SetSizeOnly(TRUE);
        tab->m_pWnd->SetWindowPos(NULL, m_rectWndArea.left, m_rectWndArea.top, m_rectWndArea.Width(),
                                  m_rectWndArea.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (pane != NULL && m_bDontAdjustLayout) pane->SetSizeOnly(FALSE);
    }
}

void CRuzaOutlookWnd::OnSize(UINT type, int cx, int cy) {
    CRuzaBaseTabWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

// Shows or hides the scroll buttons and sets which directions are available. Navigation mode
// forces them off. A relayout follows only when they are switched on or off, since a change of the
// enabled arrows moves nothing.
void CRuzaOutlookWnd::EnableScrollButtons(BOOL enable, BOOL enableUp, BOOL enableDown) {
    if (IsNavigationPaneMode()) enable = FALSE;
    const BOOL changed = enable != m_bScrollButtons;
    m_bScrollButtons = enable;
    // Before the buttons exist only the flag is kept, and the first layout will use it.
    if (m_btnUp.GetSafeHwnd() == NULL) return;
    if (enable) {
        m_btnUp.ShowWindow(SW_SHOWNOACTIVATE);
        m_btnDown.ShowWindow(SW_SHOWNOACTIVATE);
        m_btnUp.EnableWindow(enableUp);
        m_btnDown.EnableWindow(enableDown);
        m_btnUp.SetStdImage(kOutlookWndGlyphUp, enableUp ? 0 : 1);
        m_btnDown.SetStdImage(kOutlookWndGlyphDown, enableDown ? 0 : 1);
    } else {
        m_btnUp.ShowWindow(SW_HIDE);
        m_btnDown.ShowWindow(SW_HIDE);
    }
    m_btnUp.RedrawWindow();
    m_btnDown.RedrawWindow();
    if (changed) RecalcLayout();
}

BOOL CRuzaOutlookWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const HWND from = (HWND)lParam;
    CRuzaOutlookBar* bar = GetParentOutlookBar();
    if (from != NULL && bar != NULL && (from == m_btnUp.GetSafeHwnd() || from == m_btnDown.GetSafeHwnd())) {
        const BOOL down = from == m_btnDown.GetSafeHwnd();
        // The scroll handler may destroy this window, so no member is touched after it until the
        // guard confirms that the window is alive.
        const CRuzaWindowGuard guard(this);
        bar->OnScroll(down);
        if (!guard.IsAlive()) return TRUE;
        CRuzaOutlookSrcrollButton& button = down ? m_btnDown : m_btnUp;
        // At the end of the range the handler can disable the button that was just clicked. A
        // disabled window gets no keyboard input, so the focus moves here.
        if (!button.IsWindowEnabled()) SetFocus();
        return TRUE;
    }
    return CRuzaBaseTabWnd::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- activation

BOOL CRuzaOutlookWnd::SetActiveTab(int iTab) {
    if (iTab < 0 || iTab >= m_iTabsNum) return FALSE;
    // Choosing the active page again succeeds at once, without notifications, relayout or a change
    // of focus.
    if (iTab == m_iActiveTab) return TRUE;
    // The handlers called below may add, remove or move pages, so the page is remembered by its ID
    // and its index is looked up again afterwards.
    const int tabId = GetTabID(iTab);
    const CRuzaWindowGuard guard(this, &m_dwTabsVersion);
    // A nonzero answer vetoes the switch while nothing has changed yet.
    if (FireChangingActiveTab(iTab)) return FALSE;
    if (!guard.IsAlive()) return FALSE;
    iTab = GetTabByID(tabId);
    if (iTab < 0) return FALSE;

    // 2. Animate a click on a page button in classic mode.
    CRuzaOutlookBar* bar = GetParentOutlookBar();
    // The highlighted page equals the pressed one only during a mouse click, so calls from code
    // switch at once. Remote sessions and a first activation, which has no old page to move, are
    // not animated either.
    const BOOL animate = m_iHighlighted == m_iPressed && m_iHighlighted != -1 && m_bEnableAnimation &&
                         !IsNavigationPaneMode() && (bar == NULL || bar->CanAnimatePage(iTab)) &&
                         !GetGlobalData().isRemoteSession && m_iActiveTab >= 0;

    // 3.
    const int oldIndex = m_iActiveTab;
    CWnd* oldWnd = oldIndex >= 0 ? GetTabWnd(oldIndex) : NULL;
    const BOOL first = oldIndex < 0;
    m_iActiveTab = iTab;
    CWnd* wnd = GetTabWnd(iTab);
    if (wnd == NULL) return FALSE;

    m_nLastAnimationRounds = 0;
    if (!animate || !CRuzaWindowGuard::HasLiveWindow(oldWnd)) {
        // 4.
        if (CRuzaWindowGuard::HasLiveWindow(oldWnd)) oldWnd->ShowWindow(SW_HIDE);
        RecalcLayout();
        if (CRuzaWindowGuard::HasLiveWindow(wnd)) {
            wnd->ShowWindow(SW_SHOW);
            wnd->BringWindowToTop();
            // Windows sends no size message when the size stays the same, and RecalcLayout has
            // already placed the page. Making it one pixel wider and then restoring the width
            // forces the page to lay itself out. The previous suspend flag is put back, so an
            // outer suspension survives.
            const BOOL suspended = CRuzaDockManager::m_bLayoutSuspended;
            CRuzaDockManager::m_bLayoutSuspended = TRUE;
            wnd->SetWindowPos(NULL, 0, 0, m_rectWndArea.Width() + 1, m_rectWndArea.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            wnd->SetWindowPos(NULL, 0, 0, m_rectWndArea.Width(), m_rectWndArea.Height(),
                              SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            CRuzaDockManager::m_bLayoutSuspended = suspended;
        }
    } else {
        // 5.
        AnimatePageSwitch(oldWnd, oldIndex, iTab);
        if (!guard.IsAlive()) return FALSE;
        // The page window is read again, because the animation runs handlers that could have
        // changed it.
        wnd = GetTabWnd(m_iActiveTab);
        if (wnd == NULL) return FALSE;
        wnd->ShowWindow(SW_SHOW);
        wnd->BringWindowToTop();
        wnd->RedrawWindow();
    }

    // The bar's hook after a tab became active (toolbox: its scroll buttons).
    if (bar != NULL) {
        bar->OnActivateTab(m_iActiveTab);
        if (!guard.IsAlive()) return FALSE;
    }

    // 6. The bar's caption follows the active page.
    if (bar != NULL && bar->IsCaptionFromActiveTab()) {
        CString label;
        GetTabLabel(m_iActiveTab, label);
        bar->SetWindowText(label);
        // A docked bar draws its own caption, while the caption of a floating one belongs to its
        // parent, so the frame to repaint differs.
        CWnd* frameOwner = bar->IsDocked() || bar->GetParent() == NULL ? static_cast<CWnd*>(bar) : bar->GetParent();
        frameOwner->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_INVALIDATE);
    }

    // 7.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE);
    // The first activation leaves the focus alone, so creating the pages does not take it from
    // another window. A view is activated through its frame, which keeps the frame's active view
    // in step; other pages just get the focus.
    if (!first && CRuzaWindowGuard::HasLiveWindow(wnd)) {
        if (auto* view = DYNAMIC_DOWNCAST(CView, wnd)) {
            if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, GetOwnerFrameWnd(view))) frame->SetActiveView(view);
        } else {
            wnd->SetFocus();
        }
    }
    return TRUE;
}

// Slides the buttons between the old and new page over the old page, 30 pixels a round, then lets
// RecalcLayout set the exact positions. It blocks the thread while it runs.
void CRuzaOutlookWnd::AnimatePageSwitch(CWnd* oldWnd, int oldIndex, int newIndex) {
    const BOOL up = newIndex < oldIndex;
    const int step = up ? kOutlookWndAnimationStep : -kOutlookWndAnimationStep;
    CRect oldRect;
    oldWnd->GetWindowRect(oldRect);
    ScreenToClient(oldRect);
    // The division drops the remainder: a page 200 high takes 6 rounds and covers 180 pixels, and
    // the final layout makes the last 20. A page lower than 30 moves straight to it.
    const int rounds = std::abs(oldRect.Height() / step);
    m_nLastAnimationRounds = rounds;

    const BOOL scroll = m_bScrollButtons;
    const BOOL upEnabled = scroll && m_btnUp.IsWindowEnabled();
    const BOOL downEnabled = scroll && m_btnDown.IsWindowEnabled();
    if (scroll) {
        m_btnUp.ShowWindow(SW_HIDE);
        m_btnDown.ShowWindow(SW_HIDE);
        // The layout shortened these two rows for the scroll buttons. With those hidden, the rows
        // get their full width back for the animation.
        for (int i : {oldIndex, oldIndex + 1})
            if (i >= 0 && i < m_iTabsNum && !TabAt(i)->m_rect.IsRectEmpty()) TabAt(i)->m_rect.right += GetTabsHeight();
    }
    // The moving buttons are drawn where the old page still lies, and clipping the children would
    // cut them off.
    ModifyStyle(WS_CLIPCHILDREN, 0);

    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // The moving buttons run from the one after the lower index to the higher index. Between pages
    // 1 and 3 these are 2 and 3 in both directions, going up when 3 opens and down when 1 does.
    const int low = std::min(oldIndex, newIndex) + 1;
    const int high = std::max(oldIndex, newIndex);
    CRect band;
    const CRect newButton = TabAt(newIndex)->m_rect;
    if (!up) {
        // The band is the strip that the moving group leaves behind, starting at the group's
        // trailing edge. It is filled with the bar face and then follows the group by one step.
        band = CRect(newButton.left, newButton.bottom - kOutlookWndAnimationStep, newButton.right, newButton.bottom);
    } else {
        const int after = newIndex + 1 < m_iTabsNum ? newIndex + 1 : newIndex;
        const CRect next = TabAt(after)->m_rect;
        band = CRect(next.left, next.top, next.right, next.top + kOutlookWndAnimationStep);
    }
    const CRuzaWindowGuard guard(this);
    for (int round = 0; round < rounds; ++round) {
        // The old page shrinks at the edge the buttons push against: its top when they move down,
        // its bottom when they move up.
        if (up)
            oldRect.top += step;
        else
            oldRect.bottom += step;
        oldWnd->SetWindowPos(NULL, oldRect.left, oldRect.top, oldRect.Width(), std::max<int>(0, oldRect.Height()),
                             SWP_NOZORDER | SWP_NOACTIVATE);
        for (int i = low; i <= high; ++i) {
            CRuzaTabInfo* tab = TabAt(i);
            if (tab->m_rect.IsRectEmpty()) continue;
            tab->m_rect.OffsetRect(0, step);
            DrawPageButton(&dc, i, FALSE);
        }
        dc.FillRect(band, &GetGlobalData().brushBarFace);
        band.OffsetRect(0, step);
        ::Sleep(kOutlookWndAnimationPause);
        // Resizing the page can run code that destroys this window, so the loop leaves without
        // using its members.
        if (!guard.IsAlive()) return;
    }
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
    // Clipping returns before the normal layout. EnableScrollButtons restores the remembered arrow
    // states, and RecalcLayout replaces the shifted rectangles before the bar hears of the new
    // page.
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (scroll) EnableScrollButtons(TRUE, upEnabled, downEnabled);
    if (CRuzaWindowGuard::HasLiveWindow(oldWnd)) oldWnd->ShowWindow(SW_HIDE);
    RecalcLayout();
    if (CRuzaOutlookBar* bar = GetParentOutlookBar()) bar->OnPageActivated(newIndex);
}

// ---------------------------------------------------------------- painting

BOOL CRuzaOutlookWnd::OnEraseBkgnd(CDC*) {
    // Draw fills the background itself, so erasing here would only cause flicker.
    return TRUE;
}

void CRuzaOutlookWnd::OnPaint() {
    CPaintDC paint(this);
    CRuzaMemDC memDC(paint, this);
    Draw(&memDC.GetDC());
}

LRESULT CRuzaOutlookWnd::OnPrintClient(WPARAM wParam, LPARAM lParam) {
    if ((lParam & PRF_CLIENT) != 0) {
        CDC* dc = CDC::FromHandle((HDC)wParam);
        // The flag tells Draw to leave out the background when a page is active, and it is reset
        // at once so that normal painting is not affected.
        m_bPrintClient = TRUE;
        Draw(dc);
        m_bPrintClient = FALSE;
    }
    return 0;
}

void CRuzaOutlookWnd::Draw(CDC* pDC) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    CRuzaSystemData& sys = GetGlobalData();
    CRect client;
    GetClientRect(client);
    CBrush* face = &GetGlobalData().brushBarFace;
    CRuzaOutlookBar* bar = GetParentOutlookBar();

    // 1. Background.
    if (!(m_bPrintClient && m_iActiveTab >= 0)) {
        if (bar != NULL) {
            // The fill starts at the desktop's left edge in client coordinates, while the client
            // area is passed separately. For a window 300 pixels from that edge the fill begins at
            // -300.
            CRect fill = client;
            CRect desktop(0, 0, 0, 0);
            ::GetWindowRect(::GetDesktopWindow(), desktop);
            ScreenToClient(desktop);
            if (desktop.left < fill.left) fill.left = desktop.left;
            vm->OnFillBarBackground(pDC, bar, fill, client);
        } else {
            pDC->FillRect(client, face);
        }
    }
    // 2. The extra frame.
    if (m_nBorderSize > 0) {
        const int b = m_nBorderSize;
        pDC->FillRect(CRect(client.left, client.top, client.right, client.top + b), face);
        pDC->FillRect(CRect(client.left, client.bottom - b, client.right, client.bottom), face);
        pDC->FillRect(CRect(client.left, client.top, client.left + b, client.bottom), face);
        pDC->FillRect(CRect(client.right - b - 1, client.top, client.right, client.bottom), face);
        // The later steps work inside the frame just drawn.
        client.DeflateRect(b, b);
    }
    // 3. The page line.
    if (m_rectSplitter.IsRectEmpty() && m_bDrawPageLine) {
        // In classic mode the splitter is empty, so this line closes the page area at the bottom,
        // in the row that LayoutPageButtons left free.
        CPen pen(PS_SOLID, 1, sys.colorBarShadow);
        CPen* oldPen = pDC->SelectObject(&pen);
        pDC->MoveTo(m_rectWndArea.left - 1, m_rectWndArea.bottom);
        pDC->LineTo(m_rectWndArea.right + 1, m_rectWndArea.bottom);
        pDC->SelectObject(oldPen);
    }
    // 4.
    CFont* font = bar != NULL && bar->GetButtonsFont() != NULL ? bar->GetButtonsFont() : &sys.fontRegular;
    CFont* oldFont = pDC->SelectObject(font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // 5.
    if (GetVisibleTabsNum() > 1 || !IsHideSingleTab())
        for (int i = 0; i < m_iTabsNum; ++i)
            DrawPageButton(pDC, i, TRUE);
    // 6. The caption.
    CRect rest = client;
    if (!m_rectCaption.IsRectEmpty()) {
        if (vm->IsOutlookCaptionVisible()) {
            // This strip covers the gap above the caption that LayoutNavigationPane made by
            // lowering the caption's top.
            CRect strip = m_rectCaption;
            strip.bottom = strip.top;
            strip.top -= kOutlookWndCaptionStrip;
            strip.right += 1;
            pDC->FillRect(strip, face);
        }
        COLORREF clrText = sys.colorBarText;
        vm->OnFillOutlookCaption(pDC, m_rectCaption, clrText);
        CString label;
        if (m_iActiveTab >= 0) GetTabLabel(m_iActiveTab, label);
        CRect text = m_rectCaption;
        text.DeflateRect(CRuzaTabWnd::TAB_TEXT_MARGIN, 0);
        pDC->SelectObject(vm->IsLargeCaptionFont() ? &sys.fontLarge : &sys.fontRegular);
        const COLORREF oldText = pDC->SetTextColor(clrText);
        pDC->DrawText(label, text, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER);
        pDC->SetTextColor(oldText);
        // The caption may have used the large font, so the button font is selected again.
        pDC->SelectObject(font);
        // The border then starts below the caption and does not enclose it.
        rest.top = m_rectCaption.bottom;
    }
    // 7.
    if (m_bDrawFrame) vm->OnDrawOutlookBorder(pDC, rest);
    if (!m_rectSplitter.IsRectEmpty()) vm->OnDrawOutlookSplitter(pDC, m_rectSplitter);
    if (m_rectSplitter.IsRectEmpty() && m_bScrollButtons && m_iActiveTab == m_iTabsNum - 1) {
        // The last page has no buttons below it, so the row given up for the down button is filled
        // with the bar face.
        const int h = GetTabsHeight();
        pDC->FillRect(CRect(client.left, client.bottom - h, client.right, client.bottom), face);
    }
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

// Draws one page button into a given device context, for both normal painting and the animation.
// The animation passes FALSE for drawPressed, so the clicked button does not look pressed while it
// slides.
void CRuzaOutlookWnd::DrawPageButton(CDC* pDC, int page, BOOL drawPressed) {
    CRuzaTabInfo* tab = TabAt(page);
    if (tab == NULL || tab->m_rect.IsRectEmpty()) return;
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const BOOL navigation = IsNavigationPaneMode();
    const BOOL hot = page == m_iHighlighted;
    // In navigation mode the active page's button looks pressed whatever drawPressed says, since
    // its position does not show which page is open.
    const BOOL pressed = (page == m_iPressed && drawPressed) || (navigation && page == m_iActiveTab);
    CRect rect = tab->m_rect;
    COLORREF clrText = GetGlobalData().colorBarText;
    vm->OnFillOutlookScrollButton(pDC, rect, hot, pressed, clrText);
    vm->OnDrawOutlookScrollButtonBorder(pDC, rect, hot, pressed);

    CSize image = GetImageSize();
    const BOOL hasImage = tab->m_uiIcon != (UINT)-1 || tab->m_hIcon != NULL;
    // Without an icon the width counts as 0 and the label starts 8 pixels in; a 16 pixel icon
    // moves it to 24.
    if (!hasImage) image.cx = 0;
    if (hasImage && image.cx + CRuzaTabWnd::TAB_IMAGE_MARGIN <= rect.Width()) {
        const CPoint at(rect.left + kOutlookWndIconInset, rect.top + (rect.Height() - image.cy) / 2);
        // The image list takes priority over the page's own icon handle. Button icons in the
        // toolbar follow another order, see UpdateToolBar.
        if (tab->m_uiIcon != (UINT)-1 && GetImageList() != NULL)
            GetImageList()->Draw(pDC, (int)tab->m_uiIcon, at, ILD_TRANSPARENT);
        else if (tab->m_hIcon != NULL)
            ::DrawIconEx(pDC->GetSafeHdc(), at.x, at.y, tab->m_hIcon, image.cx, image.cy, 0, NULL, DI_NORMAL);
    }
    CRect label = rect;
    label.left += kOutlookWndLabelInset + image.cx;
    UINT format = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;
    const BOOL detachable = !navigation && tab->m_bIsDetachable;
    if (!navigation) {
        // The value 2 aligns the text right, 0 left and others, such as the initial 6, centre it.
        // In navigation mode the text is left-aligned.
        label.right -= detachable ? kOutlookWndDetachInset : kOutlookWndLabelInset;
        if (m_nPageButtonTextAlign == 2)
            format |= DT_RIGHT;
        else if (m_nPageButtonTextAlign != 0)
            format |= DT_CENTER;
    }
    const COLORREF oldText = pDC->SetTextColor(clrText);
    CString text = tab->m_strText;
    pDC->DrawText(text, label, format);
    pDC->SetTextColor(oldText);
    if (detachable) {
        // The gripper takes the 11 pixels kept free at the right of the label. Less 4 on both
        // sides, it is 3 pixels wide.
        CRect gripper(label.right, rect.top, rect.right, rect.bottom);
        gripper.DeflateRect(4, 2);
        vm->OnDrawBarGripper(pDC, gripper, TRUE, NULL);
    }
}

// ---------------------------------------------------------------- mouse

BOOL CRuzaOutlookWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // Classic mode has an empty splitter, which contains no point, so the sizing cursor appears
    // only in navigation mode.
    if (m_rectSplitter.PtInRect(cursor)) {
        ::SetCursor(::LoadCursor(NULL, IDC_SIZENS));
        return TRUE;
    }
    for (int i = 0; i < m_iTabsNum; ++i)
        if (TabAt(i)->m_rect.PtInRect(cursor)) {
            ::SetCursor(GetGlobalData().GetHandCursor());
            return TRUE;
        }
    return CRuzaBaseTabWnd::OnSetCursor(wnd, hitTest, message);
}

void CRuzaOutlookWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (m_rectSplitter.PtInRect(point)) {
        m_bIsTracking = TRUE;
        // With the capture the drag goes on when the mouse leaves the thin splitter or the window.
        // EndSplitterDrag must release it.
        SetCapture();
        return;
    }
    CRuzaBaseTabWnd::OnLButtonDown(flags, point);
}

void CRuzaOutlookWnd::EndSplitterDrag() {
    if (!m_bIsTracking) return;
    // The flag is cleared first, because releasing the capture sends messages to this window and
    // they must not find a drag in progress. A capture held by another window is left alone.
    m_bIsTracking = FALSE;
    if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}

void CRuzaOutlookWnd::OnLButtonUp(UINT flags, CPoint point) {
    EndSplitterDrag();
    CRuzaBaseTabWnd::OnLButtonUp(flags, point);
}

void CRuzaOutlookWnd::OnCancelMode() {
    EndSplitterDrag();
    CRuzaBaseTabWnd::OnCancelMode();
}

void CRuzaOutlookWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!m_bIsTracking) {
        CRuzaBaseTabWnd::OnMouseMove(flags, point);
        return;
    }
    const int h = GetTabsHeight();
    if (h == 0) return;
    // "All" counts as the number shown, so the drag starts from there.
    const int visible = GetVisibleTabsNum();
    if (m_nVisibleButtons == -1) m_nVisibleButtons = std::min(visible, m_nMaxVisibleButtons);
    // Counts whole buttons between the splitter and the mouse, positive when dragged up. With the
    // splitter at 300, the mouse at 235 and buttons of 30 the result is 2; less than a full button
    // changes nothing.
    const int d = (m_rectSplitter.top - point.y) / h;
    if (d == 0) return;
    const int shown = std::clamp(m_nVisibleButtons + d, 0, visible);
    if (shown == m_nVisibleButtons) return;
    m_nVisibleButtons = shown;
    m_bDontAdjustLayout = TRUE;
    RecalcLayout();
    m_bDontAdjustLayout = FALSE;
    // The splitter moves in whole buttons, so the cursor is put back on its centre. The next
    // distance is then measured from the new position and not counted twice. Only the vertical
    // position changes.
    CPoint cursor(point.x, m_rectSplitter.CenterPoint().y);
    ClientToScreen(&cursor);
    CPoint now;
    ::GetCursorPos(&now);
    ::SetCursorPos(now.x, cursor.y);
}

// ---------------------------------------------------------------- navigation pane

void CRuzaOutlookWnd::ShowMoreButtons() {
    // "All" (-1) counts as the number shown.
    if (m_nVisibleButtons == -1) m_nVisibleButtons = std::min(GetVisibleTabsNum(), m_nMaxVisibleButtons);
    // Checked after -1 is resolved, so the test and the increment work on a real count.
    if (!CanShowMoreButtons()) return;
    ++m_nVisibleButtons;
    m_bDontAdjustLayout = TRUE;
    RecalcLayout();
    m_bDontAdjustLayout = FALSE;
}

// Mirrors ShowMoreButtons: resolves -1 to the shown count first, since lowering -1 itself would
// not mean one button fewer.
void CRuzaOutlookWnd::ShowFewerButtons() {
    if (m_nVisibleButtons == -1) m_nVisibleButtons = std::min(GetVisibleTabsNum(), m_nMaxVisibleButtons);
    if (!CanShowFewerButtons()) return;
    --m_nVisibleButtons;
    m_bDontAdjustLayout = TRUE;
    RecalcLayout();
    m_bDontAdjustLayout = FALSE;
}

void CRuzaOutlookWnd::ShowOptionsDialog() {
    CRuzaOutlookOptionsDlg dlg(*this);
    // The dialog passes its changes to the pages before it returns IDOK, and a single layout here
    // then covers them together. Cancelling needs none.
    if (dlg.DoModal() == IDOK) {
        m_bDontAdjustLayout = TRUE;
        RecalcLayout();
        m_bDontAdjustLayout = FALSE;
    }
}

void CRuzaOutlookWnd::OnToolbarCommand(UINT id) {
    switch (id) {
    case RUZA_OUTLOOK_SHOW_MORE:
        ShowMoreButtons();
        break;
    case RUZA_OUTLOOK_SHOW_FEWER:
        ShowFewerButtons();
        break;
    case RUZA_OUTLOOK_OPTIONS:
        ShowOptionsDialog();
        break;
    // UpdateToolBar numbers the page commands from RUZA_OUTLOOK_FIRST_PAGE_COMMAND in the order it
    // inserts the buttons, so the difference is the button's position: the third page left out has
    // offset 2.
    default:
        // A page's icon chosen in the chevron's menu: as a click on it.
        if (id >= RUZA_OUTLOOK_FIRST_PAGE_COMMAND && (int)(id - RUZA_OUTLOOK_FIRST_PAGE_COMMAND) < m_wndToolBar.GetCount())
            m_wndToolBar.OnClick(m_wndToolBar.GetButton((int)(id - RUZA_OUTLOOK_FIRST_PAGE_COMMAND)));
        break;
    }
}

void CRuzaOutlookWnd::OnUpdateToolbarCommand(CCmdUI* cmdUI) {
    // Compared with the limit of the last layout. In a window too low for the wanted count,
    // showing more stays disabled because another button would not fit.
    const int shown = m_nVisibleButtons == -1 ? std::min(GetVisibleTabsNum(), m_nMaxVisibleButtons) : m_nVisibleButtons;
    if (cmdUI->m_nID == RUZA_OUTLOOK_SHOW_MORE) cmdUI->Enable(shown < m_nMaxVisibleButtons);
    if (cmdUI->m_nID == RUZA_OUTLOOK_SHOW_FEWER) cmdUI->Enable(shown > 0);
}

void CRuzaOutlookWnd::UpdateToolBar() {
    if (!IsNavigationPaneMode() || m_wndToolBar.GetSafeHwnd() == NULL) return;
    // 1.
    m_wndToolBar.RemoveAllButtons();
    // This map leads from a toolbar position to a page index. It must be emptied together with the
    // buttons, or old positions would point to the wrong pages.
    m_wndToolBar.m_TabButtons.RemoveAll();
    m_wndToolBar.EnableCustomizeButton(TRUE, 0, _T(""));

    // 2.
    CSize image = m_imagesToolbar.GetSafeHandle() != NULL ? m_sizeToolbarImage : GetImageSize();
    if (image.cx == 0 || image.cy == 0) image = CSize(16, 16);
    // The button is larger than its icon by 6 in width and 14 in height, so a 16 by 16 icon gets a
    // 22 by 30 button.
    m_wndToolBar.SetLockedSizes(CSize(image.cx + 6, image.cy + 14), image);
    m_wndToolBar.m_ImagesLocked.Clear();
    m_wndToolBar.m_ImagesLocked.SetImageSize(image);
    // An icon without alpha is laid on the button face: that face is what
    // the bar shows through.
    if (!m_bIsToolbarImageAlpha) m_wndToolBar.m_ImagesLocked.SetTransparentColor(GetGlobalData().colorButtonFace);

    // 3. The chevron of the pane.
    m_wndToolBar.ReplaceChevron(this);

    // 4. The pages left out of the stack, before the chevron.
    int n = 0;
    for (int i = 0; i < m_iTabsNum; ++i) {
        CRuzaTabInfo* tab = TabAt(i);
        // Only a visible page with no button in the stack goes to the toolbar, which is why the
        // layout has to be current.
        if (!tab->m_bVisible || !tab->m_rect.IsRectEmpty()) continue;
        HICON icon = NULL;
        BOOL destroy = FALSE;
        if (m_imagesToolbar.GetSafeHandle() != NULL && tab->m_uiIcon != (UINT)-1) {
            // An extracted icon is a new handle that must be destroyed after use. The page's own
            // icon, used in the next branch, belongs to the page and is kept.
            icon = m_imagesToolbar.ExtractIcon((int)tab->m_uiIcon);
            destroy = TRUE;
        } else if (tab->m_hIcon != NULL) {
            icon = tab->m_hIcon;
        } else if (tab->m_uiIcon != (UINT)-1 && GetImageList() != NULL) {
            icon = GetImageList()->ExtractIcon((int)tab->m_uiIcon);
            destroy = TRUE;
        }
        // A page without any icon gets the index -1 and still has its button.
        const int imageIndex = icon != NULL ? m_wndToolBar.m_ImagesLocked.AddIcon(icon, m_bIsToolbarImageAlpha) : -1;
        if (destroy && icon != NULL) ::DestroyIcon(icon);
        CRuzaToolbarButton button(RUZA_OUTLOOK_FIRST_PAGE_COMMAND + n, imageIndex, tab->m_strText, FALSE, TRUE);
        // The chevron is last, so inserting at count - 1 puts the page just before it and keeps
        // the pages in order. The position returned is the key for the map.
        const int at = m_wndToolBar.InsertButton(button, m_wndToolBar.GetCount() - 1);
        if (at >= 0) m_wndToolBar.m_TabButtons.SetAt(at, i);
        ++n;
    }
    // 5.
    m_wndToolBar.AdjustLocations();
    m_wndToolBar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- drag of toolbar buttons

DROPEFFECT CRuzaOutlookWnd::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
    // The dragged button is recreated only to learn its class and is deleted before the result is
    // used.
    CRuzaToolbarButton* dragged = CRuzaToolbarButton::CreateFromOleData(data);
    const BOOL outlook = dragged != NULL && dragged->IsKindOf(RUNTIME_CLASS(CRuzaOutlookButton));
    delete dragged;
    if (!outlook) return DROPEFFECT_NONE;
    for (int i = 0; i < m_iTabsNum; ++i) {
        if (!TabAt(i)->m_bVisible || !TabAt(i)->m_rect.PtInRect(point)) continue;
        // Dragging over a page's button opens that page, so the user can go on to a place inside
        // it. On the page already active this does nothing.
        SetActiveTab(i);
        return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    }
    return DROPEFFECT_NONE;
}

BOOL CRuzaOutlookWnd::OnDrop(COleDataObject* data, DROPEFFECT, CPoint point) {
    // Accepts a drop in the same places as a drag and opens the page there. The key state can be
    // 0, because it only decides between copy and move and both count as accepted.
    return OnDragOver(data, 0, point) != DROPEFFECT_NONE;
}
