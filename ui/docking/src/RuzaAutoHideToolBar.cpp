/*
 * Shows buttons for hidden panes and slides a pane out when the mouse hovers over its button or
 * clicks it. The toolbar owns its buttons, and panes keep pointers back, so removal clears those
 * before a button is deleted. Hovering arms a timer in OnMouseMove, and OnTimer opens the pane if
 * a button still lies under the cursor; with the manager's on-click setting, OnLButtonDown toggles
 * it instead. Losing the last button destroys the window, after which OnNcDestroy deletes the
 * object, so code that lets panes return must watch for that.
 */
#include "ui/docking/RuzaAutoHideToolBar.h"

#include "afx/afx.h"
#include "afx/controlbar.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <typeinfo>

IMPLEMENT_DYNCREATE(CRuzaAutoHideToolBar, CRuzaControlBar)

BEGIN_MESSAGE_MAP(CRuzaAutoHideToolBar, CRuzaControlBar)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_WM_NCDESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSELEAVE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_STYLECHANGED()
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaAutoHideToolBar::OnChangeVisualManager)
END_MESSAGE_MAP()

CRuntimeClass* CRuzaAutoHideToolBar::m_pAutoHideButtonRTC = RUNTIME_CLASS(CRuzaAutoHideButton);
// Hover delay in milliseconds, as SetTimer takes it; one value serves every toolbar.
UINT CRuzaAutoHideToolBar::m_nShowAHWndDelay = 400;
std::atomic<UINT> CRuzaAutoHideToolBar::s_nSizeStamp{0};

namespace {

CRuzaAutoHideButton* AutoHideToolBarButtonAt(const CObList& buttons, POSITION pos) {
    return static_cast<CRuzaAutoHideButton*>(buttons.GetAt(pos));
}

// The toolbar's parent is the dock bar, so the window whose manager is wanted is one level further
// up.
CRuzaDockManager* AutoHideToolBarManager(CWnd* bar) {
    CWnd* parent = bar->GetParent();
    return GetGlobalUtils().GetDockManager(parent != NULL ? parent->GetParent() : NULL);
}

}  // namespace

CRuzaAutoHideToolBar::CRuzaAutoHideToolBar()
    : m_lstButtons(10),
      m_pReserved(NULL),
      m_pHighlightedButton(NULL),
      m_bReadyToSlide(FALSE),
      m_nHoverTimer(0),
      m_bResetSizes(FALSE),
      m_bTracked(FALSE) {
}

CRuzaAutoHideToolBar::~CRuzaAutoHideToolBar() {
    // A timer can only be killed through a live window; without one just the id is dropped.
    if (m_nHoverTimer != 0 && GetSafeHwnd() != NULL)
        KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
    CleanUpButtons();
}

void CRuzaAutoHideToolBar::CleanUpButtons() {
    // Each button leaves the list before it is deleted, so the list never holds a dead pointer. A
    // pane is only unlinked while it still names this toolbar, since by now it may belong to
    // another one.
    while (!m_lstButtons.IsEmpty()) {
        auto* button = static_cast<CRuzaAutoHideButton*>(m_lstButtons.RemoveHead());
        // A toolbar that goes first (its frame closing) leaves its panes no
        // pointer to it or its buttons.
        CRuzaDockingControlBar* bar = button->GetAutoHideWindow();
        if (bar != NULL && bar->GetAutoHideToolBar() == this)
            bar->SetAutoHideParents(NULL, NULL);
        delete button;
    }
    m_pHighlightedButton = NULL;
}

void CRuzaAutoHideToolBar::KillHoverTimer() {
    if (m_nHoverTimer != 0 && GetSafeHwnd() != NULL)
        KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
}

// ---------------------------------------------------------------- buttons

CRuzaAutoHideButton* CRuzaAutoHideToolBar::AddAutoHideWindow(CWnd* window, DWORD alignment) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaDockingControlBar, window);
    if (bar == NULL || m_pAutoHideButtonRTC == NULL)
        return NULL;
    // The button class is chosen at run time. An object of any other class is deleted at once and
    // the call gives NULL.
    CObject* made = m_pAutoHideButtonRTC->CreateObject();
    auto* button = DYNAMIC_DOWNCAST(CRuzaAutoHideButton, made);
    if (button == NULL) {
        delete made;
        return NULL;
    }
    // A failed Create may have left the pane pointing at this toolbar and button, so both links
    // are cleared before the button goes.
    if (!button->Create(this, bar, alignment)) {
        bar->SetAutoHideParents(NULL, NULL);
        delete button;
        return NULL;
    }
    // Only the first button enlarges the window, which is why the test comes before AddTail. A
    // window of 0 by 0 and a button of 60 by 22 give a toolbar of 60 by 22, the size
    // CalcFixedLayout then reports to the dock bar.
    if (m_lstButtons.IsEmpty() && GetSafeHwnd() != NULL) {
        CRect window;
        GetWindowRect(window);
        const CSize size = button->GetSize(FALSE);
        SetWindowPos(NULL, 0, 0, window.Width() + size.cx, window.Height() + size.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_lstButtons.AddTail(button);
    return button;
}

BOOL CRuzaAutoHideToolBar::RemoveAutoHideWindow(CRuzaDockingControlBar* bar) {
    // Any pending slide is dropped first, even when the pane turns out to have no button here.
    // TRUE means the button was removed; when it was the last one the toolbar is gone as well, so
    // a caller has to guard its pointer before using it again.
    KillHoverTimer();
    m_bReadyToSlide = FALSE;
    POSITION pos = NULL;
    for (POSITION each = m_lstButtons.GetHeadPosition(); each != NULL && pos == NULL; m_lstButtons.GetNext(each))
        if (AutoHideToolBarButtonAt(m_lstButtons, each)->GetAutoHideWindow() == bar)
            pos = each;
    if (pos == NULL)
        return FALSE;
    CRuzaAutoHideButton* button = AutoHideToolBarButtonAt(m_lstButtons, pos);
    // The list and the highlight let go of the button before it is deleted, or the next mouse move
    // would reach freed memory.
    m_lstButtons.RemoveAt(pos);
    if (m_pHighlightedButton == button)
        m_pHighlightedButton = NULL;
    m_pReserved = NULL;
    if (bar != NULL)
        bar->SetAutoHideParents(NULL, NULL);
    delete button;
    if (!m_lstButtons.IsEmpty())
        return TRUE;
    if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, GetParent())) {
        // The toolbar leaves the dock bar before the layout runs, so the remaining toolbars are
        // arranged without it. Only then is the window destroyed, and no member may be touched
        // after that.
        dockBar->RemoveControlBar(this, FALSE);
        CRect client;
        dockBar->GetClientRect(client);
        dockBar->ResizeToRect(client);
    }
    // WM_NCDESTROY deletes the toolbar.
    DestroyWindow();
    return TRUE;
}

BOOL CRuzaAutoHideToolBar::ShowAutoHideWindow(CRuzaDockingControlBar* bar, BOOL show) {
    CRuzaAutoHideButton* button = FindButton(bar);
    if (button == NULL)
        return FALSE;
    button->ShowButton(show);
    UpdateVisibleState();
    return TRUE;
}

void CRuzaAutoHideToolBar::UpdateVisibleState() {
    auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, GetParent());
    if (dockBar == NULL)
        return;
    // The toolbar follows its buttons: it is shown once one of them is visible and hidden when
    // none is. A toolbar without a dock bar as parent is left as it is.
    const int visible = GetVisibleCount();
    if (visible > 0 && !IsWindowVisible())
        dockBar->ShowControlBar(this, TRUE, FALSE, TRUE);
    else if (visible == 0)
        dockBar->ShowControlBar(this, FALSE, FALSE, FALSE);
}

void CRuzaAutoHideToolBar::UnSetAutoHideMode(CRuzaDockingControlBar* firstInGroup) {
    // Each bar removes its own button (and the last one the toolbar), so
    // the bars are taken first.
    CObList bars;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;)
        if (CRuzaDockingControlBar* bar = static_cast<CRuzaAutoHideButton*>(m_lstButtons.GetNext(pos))->GetAutoHideWindow())
            bars.AddTail(bar);
    // The pane that returns last takes the toolbar with it, so the guard is asked before each
    // further step. The bars list is a local and survives the toolbar.
    const CRuzaWindowGuard guard(this);
    for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
        auto* bar = static_cast<CRuzaDockingControlBar*>(bars.GetNext(pos));
        if (!guard.IsAlive())
            return;
        // A pane may have lost its button while an earlier one returned, so it is looked up again
        // instead of being brought back twice.
        if (FindButton(bar) != NULL)
            bar->UnSetAutoHideMode(firstInGroup);
    }
}

int CRuzaAutoHideToolBar::GetVisibleCount() const {
    int count = 0;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;)
        if (static_cast<CRuzaAutoHideButton*>(m_lstButtons.GetNext(pos))->IsVisible())
            ++count;
    return count;
}

CRuzaAutoHideButton* CRuzaAutoHideToolBar::FindButton(const CRuzaDockingControlBar* bar) const {
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaAutoHideButton*>(m_lstButtons.GetNext(pos));
        if (button->GetAutoHideWindow() == bar)
            return button;
    }
    return NULL;
}

CRuzaAutoHideButton* CRuzaAutoHideToolBar::ButtonFromPoint(CPoint point) const {
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaAutoHideButton*>(m_lstButtons.GetNext(pos));
        // Hidden buttons keep their rectangles, so visibility has to be tested along with the
        // point.
        if (button->IsVisible() && button->GetRect().PtInRect(point))
            return button;
    }
    return NULL;
}

CRuzaDockingControlBar* CRuzaAutoHideToolBar::GetFirstDockingBar() const {
    if (m_lstButtons.IsEmpty())
        return NULL;
    return static_cast<CRuzaAutoHideButton*>(m_lstButtons.GetHead())->GetAutoHideWindow();
}

// ---------------------------------------------------------------- size, painting, groups

CSize CRuzaAutoHideToolBar::CalcSize(int, BOOL) {
    CSize size(0, 0);
    // Buttons are not laid side by side: each gets a rectangle from (0, 0), and the size of the
    // last one in the list becomes the toolbar's. An empty list gives 0 by 0.
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaAutoHideButton*>(m_lstButtons.GetNext(pos));
        size = button->GetSize(m_bResetSizes);
        // Our own: hit tests follow the new size before the next paint.
        button->m_rect.SetRect(0, 0, size.cx, size.cy);
    }
    if (GetSafeHwnd() != NULL)
        SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Set by OnChangeVisualManager and used up here, so one pass asks the buttons for fresh sizes
    // and later passes do not.
    m_bResetSizes = FALSE;
    return size;
}

CSize CRuzaAutoHideToolBar::CalcFixedLayout(BOOL, BOOL) {
    // The answer is the window's present size, not a calculation; AddAutoHideWindow and CalcSize
    // are what set it.
    CRect window;
    GetWindowRect(window);
    return window.Size();
}

BOOL CRuzaAutoHideToolBar::IsOwnLook() {
    // Exactly one of them: a look derived from one may draw otherwise.
    return CRuzaVisualManager::GetInstance()->IsFirstThreeLooks();
}

BOOL CRuzaAutoHideToolBar::IsHighlightDrawn(const CRuzaAutoHideButton* button) const {
    // The layer's own looks draw a button of its own class on its own
    // toolbar the same lit or not; a class of one's own may not.
    if (button == NULL)
        return FALSE;
    return typeid(*this) != typeid(CRuzaAutoHideToolBar) || typeid(*button) != typeid(CRuzaAutoHideButton) ||
           !IsOwnLook();
}

void CRuzaAutoHideToolBar::DoPaint(CDC* pDC) {
    // The layer's own looks fill every pixel of a button of the layer's own
    // class with its face; a look of its own may leave some to the cleared
    // picture and the bar background. A lone button whose face covers the
    // client area hides the bar background, which is then left out, and
    // draws every pixel: the kept picture is not cleared first.
    const BOOL ownLook = IsOwnLook();
    CRuzaAutoHideButton* lone = NULL;
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL && ownLook;) {
        auto* button = static_cast<CRuzaAutoHideButton*>(m_lstButtons.GetNext(pos));
        if (!button->IsVisible())
            continue;
        // A second visible button ends the search, because a single face can no longer stand for
        // the whole client area.
        if (lone != NULL) {
            lone = NULL;
            break;
        }
        lone = button;
    }
    CRuzaAutoHideButton::PaintInputs inputs;
    BOOL covered = FALSE;
    if (lone != NULL && typeid(*lone) == typeid(CRuzaAutoHideButton)) {
        // The inputs are read once and lent to the button, so the covered test and the drawing
        // work from the same values. For a client area of 60 by 22 a face of 60 by 22 covers it;
        // with a client area of 80 by 22 the background is painted first.
        lone->ReadPaintInputs(inputs);
        CRect client;
        GetClientRect(client);
        // The face fills (0, 0) to the size; the client area starts there.
        covered = !client.IsRectEmpty() && client.right <= inputs.size.cx && client.bottom <= inputs.size.cy;
        lone->UsePaintInputs(&inputs);
    } else {
        lone = NULL;
    }
    // The button holds a pointer to a local, which has to be withdrawn on every way out, an
    // exception included. Locals go in reverse order: the memory DC first, then this reset, and
    // the inputs last.
    struct Done {
        CRuzaAutoHideButton* button;
        ~Done() {
            if (button != NULL)
                button->UsePaintInputs(NULL);
        }
    } done{lone};
    CRuzaMemDC memDC(*pDC, this, CRuzaMemDC::DrawnWhole{covered});
    CDC& dc = memDC.GetDC();
    if (!covered)
        CRuzaControlBar::DoPaint(&dc);
    for (POSITION pos = m_lstButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaAutoHideButton*>(m_lstButtons.GetNext(pos));
        if (button->IsVisible())
            button->OnDraw(&dc);
    }
}

void CRuzaAutoHideToolBar::SetBarFlag(BOOL active) {
    CRuzaControlBar::SetBarFlag(active);
    SetActiveInGroup(active);
    // Switching off ends here. That stops the recursion below, where the active toolbar switches
    // off the others of its group, and leaves a single layout pass, made by the active one.
    if (!active)
        return;
    CRuzaDockBarRow* row = CRuzaDockBarRow::Of(GetDockBarRow());
    if (row == NULL)
        return;
    CObList group;
    row->GetBarGroup(this, group);
    for (POSITION pos = group.GetHeadPosition(); pos != NULL;) {
        auto* other = DYNAMIC_DOWNCAST(CRuzaAutoHideToolBar, group.GetNext(pos));
        if (other != NULL && other != this)
            other->SetBarFlag(FALSE);
    }
    if (auto* dockBar = DYNAMIC_DOWNCAST(CRuzaDockBar, GetParent()))
        dockBar->ResizeToRect(CRect(0, 0, 0, 0));
}

// ---------------------------------------------------------------- messages

int CRuzaAutoHideToolBar::OnCreate(LPCREATESTRUCT lpcs) {
    BumpSizeStamp();
    if (CRuzaControlBar::OnCreate(lpcs) == -1)
        return -1;
    return 0;
}

void CRuzaAutoHideToolBar::OnNcDestroy() {
    BumpSizeStamp();
    // The timer has to go while the window handle is still there. Deleting the object comes last,
    // since the base class still uses it.
    KillHoverTimer();
    CRuzaControlBar::OnNcDestroy();
    delete this;
}

BOOL CRuzaAutoHideToolBar::ToggleOnClick(CRuzaAutoHideButton* button) {
    CRuzaDockingControlBar* bar = button->GetAutoHideWindow();
    if (bar == NULL || bar->GetSafeHwnd() == NULL)
        return FALSE;
    // Showing or hiding a pane can destroy it. The result is FALSE when the pane is gone or never
    // had a window, and the caller must not use its pane pointer then.
    const CRuzaWindowGuard guard(bar);
    button->ShowAttachedWindow(!bar->IsWindowVisible());
    return guard.IsAlive();
}

void CRuzaAutoHideToolBar::OnMouseMove(UINT flags, CPoint point) {
    // Windows reports a mouse leave once per request, so the request is made again on the first
    // move after OnMouseLeave has cleared the flag.
    if (!m_bTracked)
        TrackMouseLeaveOnce(m_hWnd, m_bTracked);
    // While a slide is pending the highlight stays where it is: the button
    // under the cursor changes nothing then.
    if (m_bReadyToSlide)
        return;
    CRuzaAutoHideButton* button = ButtonFromPoint(point);
    if (button == NULL)
        return;
    CRuzaDockManager* manager = AutoHideToolBarManager(this);
    const BOOL onClick = manager != NULL && manager->IsAutoHideOnClick();
    CRuzaDockingControlBar* bar = button->GetAutoHideWindow();
    // The timer starts only for a pane that is hidden now, and never when panes open on a click.
    // Further moves return early while it is pending, so the delay runs from the first move and is
    // not extended by later ones.
    if (!onClick && bar != NULL && bar->GetSafeHwnd() != NULL && !bar->IsWindowVisible()) {
        KillHoverTimer();
        m_nHoverTimer = SetTimer(kTimerHover, m_nShowAHWndDelay, NULL);
        m_bReadyToSlide = TRUE;
    }
    if (button != m_pHighlightedButton) {
        // Drawn again only when the look shows the change.
        const BOOL drawn = IsHighlightDrawn(button) || IsHighlightDrawn(m_pHighlightedButton);
        if (m_pHighlightedButton != NULL)
            m_pHighlightedButton->HighlightButton(FALSE);
        button->HighlightButton(TRUE);
        m_pHighlightedButton = button;
        if (drawn) {
            UpdateWindow();
            Invalidate(TRUE);
        }
    }
}

void CRuzaAutoHideToolBar::OnMouseLeave() {
    // The hover timer keeps running. When it fires, OnTimer finds no button under the cursor and
    // just clears the pending state.
    if (m_pHighlightedButton != NULL) {
        const BOOL drawn = IsHighlightDrawn(m_pHighlightedButton);
        m_pHighlightedButton->HighlightButton(FALSE);
        m_pHighlightedButton = NULL;
        if (drawn) {
            UpdateWindow();
            Invalidate(TRUE);
        }
    }
    m_bTracked = FALSE;
}

void CRuzaAutoHideToolBar::OnTimer(UINT_PTR id) {
    if (id != kTimerHover) {
        CRuzaControlBar::OnTimer(id);
        return;
    }
    // The cursor is read anew, so the pane that opens is that of the button under it when the
    // timer fires, not necessarily the one that started the timer.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRuzaAutoHideButton* button = ButtonFromPoint(cursor);
    // SetTimer repeats until it is killed, and one hover may open one pane. The pending flag is
    // copied before it is cleared, so a stray timer message opens nothing.
    KillHoverTimer();
    const BOOL pending = m_bReadyToSlide;
    m_bReadyToSlide = FALSE;
    if (button != NULL && pending) {
        CRuzaDockingControlBar* bar = button->GetAutoHideWindow();
        if (bar != NULL && bar->GetSafeHwnd() != NULL && !bar->IsWindowVisible())
            button->ShowAttachedWindow(TRUE);
    }
}

void CRuzaAutoHideToolBar::OnLButtonDown(UINT flags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    if (CRuzaAutoHideButton* button = ButtonFromPoint(point))
        if (CRuzaDockingControlBar* bar = button->GetAutoHideWindow(); bar != NULL && bar->GetSafeHwnd() != NULL) {
            CRuzaDockManager* manager = AutoHideToolBarManager(this);
            // FALSE means that the pane did not survive the toggle, so the focus call below would
            // use a dead pointer. The toolbar itself is checked separately, because it can go too.
            if (manager != NULL && manager->IsAutoHideOnClick() && !ToggleOnClick(button))
                return;
            if (!guard.IsAlive())
                return;
            if (bar->GetSafeHwnd() != NULL)
                bar->SetFocus();
        }
    if (guard.IsAlive())
        CRuzaControlBar::OnLButtonDown(flags, point);
}

void CRuzaAutoHideToolBar::OnWindowPosChanged(WINDOWPOS* pos) {
    // A move alone leaves every row as thick as it was.
    if (pos == NULL || (pos->flags & SWP_NOSIZE) == 0 || (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0)
        BumpSizeStamp();
    CRuzaControlBar::OnWindowPosChanged(pos);
}

void CRuzaAutoHideToolBar::OnStyleChanged(int type, LPSTYLESTRUCT style) {
    // The visible style may have been set directly.
    BumpSizeStamp();
    CRuzaControlBar::OnStyleChanged(type, style);
}

LRESULT CRuzaAutoHideToolBar::OnChangeVisualManager(WPARAM, LPARAM) {
    // Nothing is resized here; the next CalcSize passes the flag on to the buttons.
    m_bResetSizes = TRUE;
    return 0;
}
