// The ribbon popup frame: the popup menu around a ribbon panel menu bar.
#include "ui/ribbon/RuzaRibbonPanelMenu.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <cstdlib>

// Hosts a ribbon menu bar, held by value as m_wndRibbonBar, in a popup frame and feeds it keys,
// wheel turns and clicks. The constructors choose what that bar shows; the frame's border, scroll
// and close answers are then read from the bar and its panel. A wheel turn takes one of three
// routes: the gallery's scroll bar, the frame's own scrolling or the popup's scroll bar. The key,
// wheel and button handlers can lose the window on the way, so they hold a CRuzaWindowGuard and
// return once it is dead.
IMPLEMENT_DYNAMIC(CRuzaRibbonPanelMenu, CRuzaPopupMenu)

BEGIN_MESSAGE_MAP(CRuzaRibbonPanelMenu, CRuzaPopupMenu)
    ON_WM_KEYDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr int kRibbonMenuWheelNotch = 120;
}  // namespace

CRuzaRibbonPanelMenu::CRuzaRibbonPanelMenu() : m_bForceClose(FALSE), m_bInMouseWheel(FALSE) {}

CRuzaRibbonPanelMenu::CRuzaRibbonPanelMenu(CRuzaRibbonPanel* pPanel)
    : m_wndRibbonBar(pPanel), m_bForceClose(FALSE), m_bInMouseWheel(FALSE) {}

CRuzaRibbonPanelMenu::CRuzaRibbonPanelMenu(CRuzaRibbonBar* pBar, const CRuzaRibbonElementArray& arElements,
                                           BOOL bFloaty)
    : m_wndRibbonBar(pBar, arElements, bFloaty), m_bForceClose(FALSE), m_bInMouseWheel(FALSE) {}

CRuzaRibbonPanelMenu::CRuzaRibbonPanelMenu(CRuzaRibbonCategory* pCategory, CSize size)
    : m_wndRibbonBar(pCategory, size), m_bForceClose(FALSE), m_bInMouseWheel(FALSE) {}

CRuzaRibbonPanelMenu::CRuzaRibbonPanelMenu(CRuzaRibbonPaletteButton* pGallery)
    : m_wndRibbonBar(pGallery), m_bForceClose(FALSE), m_bInMouseWheel(FALSE) {
    m_bDropDownListMode = TRUE;  // a scroll bar, never scroll buttons
    if (pGallery == NULL || !pGallery->IsMenuResizable() || m_wndRibbonBar.GetPanel() == NULL) return;
    CSize size = m_wndRibbonBar.GetPanel()->GetPaletteMenuSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    // Qualified, so that the base class's border is taken; the override in this class can answer
    // with the shadow depth instead.
    const int border = CRuzaPopupMenu::GetBorderSize();
    // The panel reports the size of its contents, so the border is added on both sides: with a
    // border of 3, 200 x 100 becomes 206 x 106.
    size += CSize(2 * border, 2 * border);
    if (pGallery->IsMenuResizeVertical())
        EnableVertResize(size.cy);
    else
        EnableResize(size);
}

CRuzaRibbonPanelMenu::~CRuzaRibbonPanelMenu() {
    // The window is destroyed while the bar object is still whole, so the bar's OnDestroy can run;
    // inside a base class destructor its derived part would already be gone.
    if (m_wndRibbonBar.GetSafeHwnd() != NULL) m_wndRibbonBar.DestroyWindow();
}

CRuzaRibbonPanelMenuBar* CRuzaRibbonPanelMenu::GetParentRibbonMenuBar() const {
    CRuzaPopupMenu* parent = GetParentPopupMenu();
    // NULL also when the parent popup holds a menu bar of another class, so callers must test the
    // result.
    return parent != NULL ? DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenuBar, parent->GetMenuBar()) : NULL;
}

BOOL CRuzaRibbonPanelMenu::IsAlwaysClose() const { return m_bForceClose || m_wndRibbonBar.IsMainPanel(); }

BOOL CRuzaRibbonPanelMenu::DefaultMouseClickOnClose() const {
    return m_wndRibbonBar.IsFloatyMode() && !m_wndRibbonBar.IsQuickAccessOverflow();
}

BOOL CRuzaRibbonPanelMenu::IsScrollUpAvailable() { return m_wndRibbonBar.GetScrollOffset() > 0; }

BOOL CRuzaRibbonPanelMenu::IsScrollDownAvailable() {
    CRuzaRibbonPanel* panel = m_wndRibbonBar.GetPanel();
    // Without a panel, scrolling down counts as available. A loop on this answer needs a limit of
    // its own, as ScrollToElement has.
    return panel == NULL || panel->IsMenuOverflow();
}

void CRuzaRibbonPanelMenu::DoPaint(CDC* pDC) {
    CRuzaPopupMenu::DoPaint(pDC);
    m_wndRibbonBar.OnDrawMenuBorder(pDC);
}

int CRuzaRibbonPanelMenu::GetBorderSize() const {
    if (m_wndRibbonBar.IsButtonMenu()) return CRuzaPopupMenu::GetBorderSize();
    return CRuzaVisualManager::GetInstance()->GetRibbonPanelMenuShadowDepth(const_cast<CRuzaRibbonPanelMenu*>(this));
}

void CRuzaRibbonPanelMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const CRuzaWindowGuard guard(this);
    // The guard is asked even when the bar did not take the key, because OnKey can return FALSE
    // after the popup has closed.
    if (m_wndRibbonBar.OnKey(nChar)) return;
    if (!guard.IsAlive()) return;
    CRuzaPopupMenu::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CRuzaRibbonPanelMenu::OnMouseWheel(UINT, short zDelta, CPoint) {
    // A wheel message that arrives while another is still being handled is swallowed, so the two
    // do not move the same offset in turn.
    if (m_bInMouseWheel) return TRUE;
    m_bInMouseWheel = TRUE;
    const CRuzaWindowGuard guard(this);
    const int offset = m_wndRibbonBar.GetScrollOffset();
    // Whole notches only: a delta of 240 gives 2 steps, while 100 gives none and is not carried
    // over to the next message.
    const int steps = std::abs((int)zDelta) / kRibbonMenuWheelNotch;
    for (int i = 0; i < steps; ++i) {
        // The scroll bar's handle travels in LPARAM, since the bar's OnVScroll compares it with
        // the one it owns and passes other messages to Default.
        if (CScrollBar* pGalleryBar = m_wndRibbonBar.GetPaletteScrollBar()) {
            // A gallery scrolls its rows with its own bar.
            m_wndRibbonBar.SendMessage(WM_VSCROLL, zDelta < 0 ? SB_LINEDOWN : SB_LINEUP,
                                       (LPARAM)pGalleryBar->GetSafeHwnd());
            if (!guard.IsAlive()) return TRUE;
        } else if (IsScrollable()) {
            if (zDelta > 0 && IsScrollUpAvailable()) {
                m_wndRibbonBar.SetScrollOffset(m_wndRibbonBar.GetScrollOffset() - 1);
            } else if (zDelta <= 0 && IsScrollDownAvailable()) {
                m_wndRibbonBar.SetScrollOffset(m_wndRibbonBar.GetScrollOffset() + 1);
            } else {
                continue;
            }
            // The offset is stored before this call because AdjustLocations places the elements by
            // it; ScrollToElement keeps the same order.
            m_wndRibbonBar.AdjustLocations();
            AdjustScroll(FALSE);
            if (!guard.IsAlive()) return TRUE;
        } else if (GetScrollBar()->GetSafeHwnd() != NULL) {
            m_wndRibbonBar.SendMessage(WM_VSCROLL, zDelta < 0 ? SB_LINEDOWN : SB_LINEUP,
                                       (LPARAM)GetScrollBar()->GetSafeHwnd());
            if (!guard.IsAlive()) return TRUE;
        }
    }
    // One repaint for the whole turn, and only if the offset moved; a gallery repaints in
    // OnVScroll.
    if (offset != m_wndRibbonBar.GetScrollOffset()) m_wndRibbonBar.RedrawWindow();
    m_bInMouseWheel = FALSE;
    return TRUE;
}

void CRuzaRibbonPanelMenu::OnLButtonDown(UINT nFlags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaPopupMenu::OnLButtonDown(nFlags, point);
    // Only the main panel also receives presses made on the frame, with the point left in the
    // frame's client coordinates.
    if (!guard.IsAlive() || !m_wndRibbonBar.IsMainPanel() || m_wndRibbonBar.GetPanel() == NULL) return;
    m_wndRibbonBar.GetPanel()->MouseButtonDown(point);
}

void CRuzaRibbonPanelMenu::OnDestroy() {
    // A category shown below its tab gives the keyboard back to the frame
    // when Escape closes it.
    if (m_bEscClose && m_wndRibbonBar.GetCategory() != NULL) {
        CWnd* frame = m_pGlobalTopLevelFrame;
        if (frame == NULL && m_wndRibbonBar.GetSafeHwnd() != NULL) frame = m_wndRibbonBar.GetTopLevelFrame();
        if (frame != NULL && frame->GetSafeHwnd() != NULL) frame->SetFocus();
    }
    // The base runs last, after the focus has been handed over and while the bar can still be
    // asked for its category and frame.
    CRuzaPopupMenu::OnDestroy();
}
