// The backstage view's panel: the left column of commands and views, the
// selected view's page, its scroll bars and the transitions between pages.
#include "ui/controls/RuzaDialog.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBackstageView.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Runs the backstage's left column and the page of the chosen view. An element with an attached
// item is a view; one without is a plain command and cannot be selected. m_pSelected is the view
// in force and m_pPending the one an animation is moving to, which takes over only when the
// transition finishes. Layout, scrolling and selection all end in RepositionView, which places the
// page in m_rectPage and measures it, while AdjustScrollBars uses that measure to trim m_rectPage.
// Scroll offsets are kept here, and the bar is told the last page and the horizontal offset.
IMPLEMENT_DYNCREATE(CRuzaRibbonBackstageViewPanel, CRuzaRibbonMainPanel)

namespace {
// The bar's client DC with the bar's font, for laying out pages.
class CBarDC {
public:
    explicit CBarDC(CRuzaRibbonBar* bar) : m_dc(bar) {
        m_old = m_dc.SelectObject(CFont::FromHandle((HFONT)bar->SendMessage(WM_GETFONT)));
    }
    // The old font goes back before the member's own destructor releases the device context.
    ~CBarDC() { m_dc.SelectObject(m_old); }
    // Lets an instance be passed as &dc, like an ordinary MFC device context.
    CDC* operator&() { return &m_dc; }

private:
    CClientDC m_dc;
    CFont* m_old;
};
}  // namespace

CRuzaRibbonBackstageViewPanel::CRuzaRibbonBackstageViewPanel() { m_rectPage.SetRectEmpty(); }

CRuzaRibbonBackstageViewPanel::~CRuzaRibbonBackstageViewPanel() { StopTransition(); }

// ---------------------------------------------------------------- filling

BOOL CRuzaRibbonBackstageViewPanel::AddCommand(CRuzaRibbonButton* button) {
    if (button == NULL) return FALSE;
    // No item is attached, so the selection code passes over this button and GetView does not
    // count it.
    button->SetBackstageViewMode();
    return Insert(button, -1);
}

CRuzaRibbonButton* CRuzaRibbonBackstageViewPanel::AddView(UINT id, LPCTSTR text, CRuzaBaseRibbonElement* page) {
    if (page == NULL) return NULL;
    auto* button = new CRuzaRibbonButton(id, text);
    button->SetBackstageViewMode();
    // The button owns the page from here; a refused view takes both.
    if (!button->AddSubItem(page) || !Insert(button, -1)) {
        delete button;
        return NULL;
    }
    return button;
}

int CRuzaRibbonBackstageViewPanel::GetViewCount() const {
    int count = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (GetElement(i)->GetBackstageAttachedItem() != NULL) ++count;
    return count;
}

CRuzaBaseRibbonElement* CRuzaRibbonBackstageViewPanel::GetView(int index) const {
    if (index < 0) return NULL;
    for (int i = 0; i < GetCount(); ++i) {
        CRuzaBaseRibbonElement* element = GetElement(i);
        // The index counts views only, and it is decremented just for them because && stops at a
        // command. With a command, view A, a command and view B in the column, GetView(1) is view
        // B. A negative or too large index gives NULL.
        if (element->GetBackstageAttachedItem() != NULL && index-- == 0) return element;
    }
    return NULL;
}

// The inverse of GetView, and the number stored in the bar as the last page; a command or an
// unknown element gives -1.
int CRuzaRibbonBackstageViewPanel::GetViewIndex(const CRuzaBaseRibbonElement* view) const {
    int index = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CRuzaBaseRibbonElement* element = GetElement(i);
        if (element->GetBackstageAttachedItem() == NULL) continue;
        if (element == view) return index;
        ++index;
    }
    return -1;
}

void CRuzaRibbonBackstageViewPanel::CopyFrom(const CRuzaRibbonPanel& src) {
    CRuzaRibbonMainPanel::CopyFrom(src);
    // A copy starts without a view: its first layout picks one.
    m_pSelected = m_pPending = NULL;
    m_bClicked = FALSE;
}

// ---------------------------------------------------------------- layout

CRuzaRibbonBar* CRuzaRibbonBackstageViewPanel::GetBar() const {
    return m_pMainButton != NULL ? m_pMainButton->GetTopLevelRibbonBar() : NULL;
}

void CRuzaRibbonBackstageViewPanel::Reposition(CDC* pDC, const CRect& rect) {
    CRuzaRibbonMainPanel::Reposition(pDC, rect);
    // During a pass that only measures widths, no view is chosen and neither scroll bars nor page
    // windows are touched.
    const BOOL widthsOnly = m_bLayoutOnly || m_bSuspendWidthMap;
    if (m_pSelected == NULL && !widthsOnly) {
        // The command update first: disabled views are not taken.
        if (m_pParentMenuBar != NULL && m_pParentMenuBar->GetSafeHwnd() != NULL) {
            CFrameWnd* target = DYNAMIC_DOWNCAST(CFrameWnd, m_pParentMenuBar->GetCommandTarget());
            if (target == NULL) target = m_pParentMenuBar->GetParentFrame();
            m_pParentMenuBar->OnUpdateCmdUI(target, TRUE);
        }
        CRuzaRibbonBar* bar = GetBar();
        if (bar != NULL) {
            int start = bar->GetBackstageStartPage();
            // The configured start page comes first, then the page last shown. If the index names
            // no view, or a disabled one, the loop below takes the first enabled view; with none
            // the selection stays NULL.
            if (start == -1) start = bar->GetBackstageLastPage();
            CRuzaBaseRibbonElement* view = GetView(start);
            if (view != NULL && !view->IsDisabled()) m_pSelected = view;
        }
        for (int i = 0; i < GetCount() && m_pSelected == NULL; ++i) {
            CRuzaBaseRibbonElement* element = GetElement(i);
            if (element->GetBackstageAttachedItem() != NULL && !element->IsDisabled()) m_pSelected = element;
        }
        if (m_pSelected != NULL) {
            m_pSelected->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
            // A highlight that is already there is left alone; otherwise the keyboard starts from
            // the selected view.
            if (GetHighlighted() == NULL) {
                m_pHighlighted = m_pSelected;
                m_pSelected->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
            }
            if (bar != NULL) bar->SetBackstageLastPage(GetViewIndex(m_pSelected));
        }
    }
    m_rectPage = rect;
    m_rectPage.left = GetCommandsFrame().right;
    // Scrolling moves the page's top up: with an offset of 40 and a panel starting at 0 the page
    // starts at -40. Its left edge is where the command column ends.
    m_rectPage.top -= m_nScrollOffset;
    if (widthsOnly) return;
    // The scroll bars go first because they cut their own width and height from m_rectPage, which
    // RepositionView then gives to the page.
    AdjustScrollBars();
    RepositionView();
}

void CRuzaRibbonBackstageViewPanel::RepositionView() {
    // During a switch the incoming page is the one to lay out, although m_pSelected still names
    // the old one.
    CRuzaBaseRibbonElement* view = m_pPending != NULL ? m_pPending : m_pSelected;
    if (view == NULL) return;
    CRuzaBaseRibbonElement* page = view->GetBackstageAttachedItem();
    CRuzaRibbonBar* bar = GetBar();
    if (page == NULL || bar == NULL || bar->GetSafeHwnd() == NULL) return;
    page->SetRect(m_rectPage);
    {
        // The inner block releases the device context before anything is redrawn. The size is read
        // after the placement, because a form may create its dialog only then.
        CBarDC dc(bar);
        page->OnAfterChangeRect(&dc);
        m_sizePage = page->GetSize(&dc);
    }
    if (m_pPending != NULL && m_pSelected != NULL) RedrawElement(m_pSelected);
}

CScrollBar* CRuzaRibbonBackstageViewPanel::GetScrollBarOf(BOOL vert) const {
    auto* view = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageView, m_pParentMenuBar);
    // Under another kind of menu bar there are no scroll bars; AdjustScrollBars then needs neither
    // and resets both offsets to zero.
    if (view == NULL) return NULL;
    return vert ? view->GetVertScrollBar() : view->GetHorzScrollBar();
}

void CRuzaRibbonBackstageViewPanel::AdjustScrollBars() {
    // A changed offset leads through RelayoutAfterScroll and Reposition back to this method; the
    // flag ends that recursion.
    if (m_bInAdjustScrollBars) return;
    m_bInAdjustScrollBars = TRUE;
    const int vertBefore = m_nScrollOffset;
    const int horzBefore = m_nHorzOffset;
    m_rectCleared.SetRectEmpty();
    m_rectPage.right = m_rect.right;
    m_rectPage.bottom = m_rect.bottom;
    const CRect frame = GetCommandsFrame();
    // The width adds the command column to the page, while the height is the larger of the two, as
    // they stand side by side. With a column of 150, a page of 600 by 450, content no taller than
    // that and a panel of 700 by 500, the total width is 750, so only the horizontal bar is
    // needed.
    const int totalWidth = frame.right + m_sizePage.cx - frame.left;
    const int totalHeight = std::max<int>(m_sizePage.cy, m_nContentHeight);
    const int cxv = ::GetSystemMetrics(SM_CXVSCROLL);
    const int cyh = ::GetSystemMetrics(SM_CYHSCROLL);
    CScrollBar* vert = GetScrollBarOf(TRUE);
    CScrollBar* horz = GetScrollBarOf(FALSE);
    const BOOL needHorz = horz != NULL && m_rect.Width() < totalWidth;
    const BOOL needVert = vert != NULL && m_rect.Height() < totalHeight;
    auto place = [](CScrollBar* bar, const CRect& r, int total, int page) {
        bar->SetWindowPos(NULL, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        // The range ends at the full content size and the page is the visible part; OnScroll
        // derives the furthest offset from these two.
        info.nMax = total;
        info.nPage = (UINT)std::max(0, page);
        bar->SetScrollInfo(&info, TRUE);
        bar->ShowWindow(SW_SHOWNOACTIVATE);
        bar->RedrawWindow();
    };
    if (needVert) {
        place(vert,
              CRect(CPoint(m_rect.right - cxv, m_rect.top), CSize(cxv, m_rect.Height() - (needHorz ? cyh : 0))),
              totalHeight, m_rect.Height());
        m_rectPage.right -= cxv;
        m_nScrollOffset = std::min(m_nScrollOffset, totalHeight);
    } else {
        if (vert != NULL) vert->ShowWindow(SW_HIDE);
        // Without a bar the user could not scroll back, so the offset returns to zero.
        m_nScrollOffset = 0;
    }
    if (needHorz) {
        place(horz,
              CRect(CPoint(m_rect.left, m_rect.bottom - cyh), CSize(m_rect.Width() - (needVert ? cxv : 0), cyh)),
              totalWidth, m_rect.Width());
        m_rectPage.bottom -= cyh;
        m_nHorzOffset = std::min(m_nHorzOffset, totalWidth);
    } else {
        if (horz != NULL) horz->ShowWindow(SW_HIDE);
        m_nHorzOffset = 0;
    }
    if (needVert && needHorz)
        m_rectCleared.SetRect(m_rect.right - cxv - 1, m_rect.bottom - cyh - 1, m_rect.right, m_rect.bottom);
    // The comparison is with the offsets on entry, so an unchanged position causes no second
    // layout. The flag is still set here, which keeps the nested call from starting over.
    if (vertBefore != m_nScrollOffset || horzBefore != m_nHorzOffset) RelayoutAfterScroll();
    m_bInAdjustScrollBars = FALSE;
}

void CRuzaRibbonBackstageViewPanel::RelayoutAfterScroll() {
    CRuzaRibbonBar* bar = GetBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return;
    {
        CBarDC dc(bar);
        // The same rectangle is laid out again; only the offsets differ.
        Reposition(&dc, m_rect);
    }
    if (m_pParentMenuBar != NULL && m_pParentMenuBar->GetSafeHwnd() != NULL)
        m_pParentMenuBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    bar->SetBackstageHorzOffset(m_nHorzOffset);
}

void CRuzaRibbonBackstageViewPanel::OnScroll(BOOL vert, UINT code) {
    CScrollBar* scrollBar = GetScrollBarOf(vert);
    if (scrollBar == NULL) return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    scrollBar->GetScrollInfo(&info);
    const int page = (int)info.nPage;
    // With a content height of 900 and a visible part of 500 the furthest offset is 400, so a page
    // down from 0 asks for 500 and is clamped to 400. Content smaller than the page gives 0.
    const int limit = std::max(0, info.nMax - page);
    const int line = std::max(1, GetGlobalData().textHeight);
    // A reference, so that the rest of the method serves both directions and writes back to the
    // right member.
    int& offset = vert ? m_nScrollOffset : m_nHorzOffset;
    int pos = offset;
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION:
    // nTrackPos comes from GetScrollInfo with SIF_ALL and is not cut to the 16 bits that the
    // scroll message carries.
    case SB_THUMBTRACK: pos = info.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = limit; break;
    default: return;
    }
    pos = std::clamp(pos, 0, limit);
    // At either end the position does not change, and the costly layout and redraw are skipped.
    if (pos == offset) return;
    offset = pos;
    scrollBar->SetScrollPos(pos, TRUE);
    RelayoutAfterScroll();
}

// ---------------------------------------------------------------- selection

void CRuzaRibbonBackstageViewPanel::SetMenuBarRedraw(BOOL on) {
    if (m_pParentMenuBar == NULL || m_pParentMenuBar->GetSafeHwnd() == NULL) return;
    m_pParentMenuBar->SendMessage(WM_SETREDRAW, on);
    // Windows does not repaint by itself when WM_SETREDRAW turns drawing on again, so everything,
    // child windows included, is invalidated here.
    if (on) m_pParentMenuBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CRuzaRibbonBackstageViewPanel::HidePageOf(CRuzaBaseRibbonElement* view) {
    if (view == NULL) return;
    CRuzaBaseRibbonElement* page = view->GetBackstageAttachedItem();
    if (page != NULL) {
        // An empty rectangle makes a form hide its dialog without destroying it, so its contents
        // are still there when the view is selected again.
        page->SetRect(CRect(0, 0, 0, 0));
        // The screen's device context serves only as the argument of the call; nothing is drawn
        // with it here.
        CWindowDC dc(NULL);
        page->OnAfterChangeRect(&dc);
    }
    view->SetState(CRuzaBaseRibbonElement::StateChecked, FALSE);
    RedrawElement(view);
}

// Switches to another view, by an animation where one is possible and directly otherwise.
// Commands, disabled elements and the view already selected are turned away. An animated switch
// returns early with the old view still in m_pSelected, and OnTransitionFinished completes it.
void CRuzaRibbonBackstageViewPanel::OnSelectElement(CRuzaBaseRibbonElement* element) {
    m_pPending = NULL;
    if (element == NULL || element->IsDisabled() || element == m_pSelected ||
        element->GetBackstageAttachedItem() == NULL)
        return;
    if (m_pSelected != NULL) {
        if (CRuzaRibbonBar* bar = GetBar()) {
            m_nEffect = bar->GetBackstageTransitionEffect();
            m_nDuration = bar->GetBackstageTransitionDuration();
        }
        // Only a mouse press sets m_bClicked, so a change of view by keyboard is immediate. The
        // flag is used up here and cannot animate a later switch.
        const BOOL animate = m_bClicked && m_nEffect != effectNone && !GetGlobalData().IsHighContrast();
        m_bClicked = FALSE;
        auto* oldForm = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewItemForm, m_pSelected->GetBackstageAttachedItem());
        if (animate && oldForm != NULL && oldForm->GetDialog() != NULL && oldForm->GetDialog()->GetSafeHwnd() != NULL &&
            m_pParentMenuBar != NULL && m_pParentMenuBar->GetSafeHwnd() != NULL) {
            // Drawing is held back because the new page is placed and shown for a moment before
            // the animation, which would otherwise be visible.
            SetMenuBarRedraw(FALSE);
            auto* newForm = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewItemForm, element->GetBackstageAttachedItem());
            if (newForm != NULL && newForm->CreateForm()) {
                CRuzaDialog* from = oldForm->GetDialog();
                CRuzaDialog* to = newForm->GetDialog();
                m_pPending = element;
                // With m_pPending set, this lays out the incoming page, so its dialog has its
                // final size before the transition starts. Both dialogs are then hidden.
                RepositionView();
                from->ShowWindow(SW_HIDE);
                to->ShowWindow(SW_HIDE);
                m_clrFillFrame = CRuzaVisualManager::GetInstance()->IsContentBackgroundWhite()
                                     ? RGB(255, 255, 255)
                                     : GetGlobalData().colorBarHighlight;
                element->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
                m_pSelected->SetState(CRuzaBaseRibbonElement::StateChecked, FALSE);
                // The direction follows the column: going to a view that lies above the old one
                // counts as back.
                const BOOL back = element->GetLayoutRect().top < m_pSelected->GetLayoutRect().top;
                const BOOL started = SwitchPages(m_pParentMenuBar->GetSafeHwnd(), from->GetSafeHwnd(), to->GetSafeHwnd(), back,
                                CSize(0, 0), CSize(m_rect.Width(), 0));
                if (started) {
                    RedrawElement(m_pSelected);
                    return;
                }
                // The pending view is dropped, so that the direct switch below works on
                // m_pSelected alone.
                m_pPending = NULL;
            }
            // Whatever refused the animation, the view draws again.
            SetMenuBarRedraw(TRUE);
        }
        HidePageOf(m_pSelected);
    }
    m_pSelected = element;
    element->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
    if (CRuzaRibbonBar* bar = GetBar()) bar->SetBackstageLastPage(GetViewIndex(element));
    // The first call measures the new page, AdjustScrollBars decides from that size and trims
    // m_rectPage, and the second call places the page in what is left. Leaving out either call
    // would use the previous page's size or let the page run under the bars.
    RepositionView();
    AdjustScrollBars();
    RepositionView();
    RedrawElement(m_pSelected);
}

void CRuzaRibbonBackstageViewPanel::OnTransitionFinished() {
    // Without a pending view there is nothing to finish, so calling this again after completion
    // does no harm.
    if (m_pPending == NULL) return;
    HidePageOf(m_pSelected);
    m_pSelected = m_pPending;
    m_pSelected->SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
    if (CRuzaRibbonBar* bar = GetBar()) bar->SetBackstageLastPage(GetViewIndex(m_pSelected));
    // Measure, adjust and place, as in OnSelectElement. m_pPending is cleared only at the end and
    // names the same view as m_pSelected by now.
    RepositionView();
    AdjustScrollBars();
    RepositionView();
    RedrawElement(m_pSelected);
    m_pPending = NULL;
}

// ---------------------------------------------------------------- input

CRuzaBaseRibbonElement* CRuzaRibbonBackstageViewPanel::MouseButtonDown(CPoint point) {
    CRuzaBaseRibbonElement* element = CRuzaRibbonMainPanel::MouseButtonDown(point);
    if (element == NULL || element->IsDisabled()) return NULL;
    if (!IsRunning()) {
        m_bClicked = TRUE;
    } else {
        // A press during a transition ends it first.
        StopTransition();
        OnTransitionFinished();
        // Completing the switch can lay the column out afresh, so the element found earlier may no
        // longer be under the pointer. The press is then dropped. Otherwise the view is selected
        // without animation, as m_bClicked is not set on this path.
        if (!element->GetLayoutRect().PtInRect(point)) return NULL;
    }
    OnSelectElement(element);
    return element;
}

BOOL CRuzaRibbonBackstageViewPanel::OnKey(UINT key) {
    if (IsRunning()) return FALSE;
    CRuzaBaseRibbonElement* highlighted = GetHighlighted();
    if ((key == VK_RIGHT || key == VK_TAB) && highlighted != NULL) {
        auto* form = DYNAMIC_DOWNCAST(CRuzaRibbonBackstageViewItemForm, highlighted->GetBackstageAttachedItem());
        if (form != NULL && form->GetDialog() != NULL && form->GetDialog()->GetSafeHwnd() != NULL) {
            form->GetDialog()->SetFocus();
            // The focus moves into the page's dialog, yet FALSE is returned, so the view's
            // PreTranslateMessage still passes the key to its base class.
            return FALSE;
        }
    }
    CWnd* host = GetParentWnd();
    // Enter or Space on a view shows its page; the panel's own handling
    // would run the view's button as a command instead.
    if ((key == VK_RETURN || key == VK_SPACE) && highlighted != NULL &&
        highlighted->GetBackstageAttachedItem() != NULL) {
        // Selecting can run dialog code that destroys the host window, so the focus is set only if
        // the guard says it still lives. The focus returns to the host so that further keys keep
        // working on the column.
        const CRuzaWindowGuard guard(host);
        OnSelectElement(highlighted);
        if (host != NULL && guard.IsAlive()) host->SetFocus();
        return TRUE;
    }
    const CRuzaWindowGuard guard(host);
    if (!CRuzaRibbonPanel::OnKey(key)) return FALSE;
    // If the window died while handling the key, this panel may be gone too, so the method returns
    // without touching a member.
    if (host == NULL || !guard.IsAlive()) return TRUE;
    // Home, Up and Down only move the highlight, and the page changes on Enter or Space. After
    // another key that was handled, the highlighted view is selected; a command or NULL is refused
    // by OnSelectElement.
    if (key != VK_HOME && key != VK_UP && key != VK_DOWN) OnSelectElement(GetHighlighted());
    host->SetFocus();
    return TRUE;
}

// ---------------------------------------------------------------- painting

void CRuzaRibbonBackstageViewPanel::DoPaint(CDC* pDC) {
    CRuzaRibbonMainPanel::DoPaint(pDC);
    if (pDC == NULL || !IsRunning()) return;
    // While a transition runs, its area is filled with the content background first, and the
    // current frame is drawn over it into the same device context.
    CRuzaVisualManager::GetInstance()->OnFillContentBackground(pDC, GetTransitionRect());
    DrawTransition(pDC, FALSE);
}
