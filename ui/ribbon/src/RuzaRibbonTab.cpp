/*
 * Draws and runs the tab of one category, m_pParent, which supplies its name, active state and
 * ribbon bar. A click, a key or an accessible action makes the category active through the bar,
 * and a double click on the active tab shows or hides the panels. MeasureText serves both drawing
 * and key tips, so the tip sits at the bottom of the name. To accessibility the tab is one object
 * without children, beside the other tabs of the bar's tab group.
 */
#include "ui/ribbon/RuzaRibbonTab.h"

#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Run-time class information without creation by class, which is all DYNAMIC_DOWNCAST needs in
// CopyFrom.
IMPLEMENT_DYNAMIC(CRuzaRibbonTab, CRuzaBaseRibbonElement)

namespace {

// The caller of the accessible method frees the string. LPCTSTR must be wide here, so this needs a
// Unicode build.
BSTR RibbonTabBstr(LPCTSTR text) { return ::SysAllocString(text); }

}  // namespace

CRuzaRibbonBar* CRuzaRibbonTab::GetTabBar() const {
    if (m_pParent == NULL) return NULL;
    CRuzaRibbonBar* bar = m_pParent->GetParentRibbonBar();
    // A bar without a window counts as none, so callers can convert coordinates and redraw without
    // asking again.
    return bar != NULL && bar->GetSafeHwnd() != NULL ? bar : NULL;
}

CString CRuzaRibbonTab::GetToolTipText() const {
    // Only a cut name needs a tooltip; "&Home" is shown as "Home".
    if (!m_bIsTruncated || m_pParent == NULL) return CString();
    CString text = m_pParent->GetDisplayName(FALSE);
    text.Remove(_T('&'));
    return text;
}

void CRuzaRibbonTab::CopyFrom(const CRuzaBaseRibbonElement& src) {
    CRuzaBaseRibbonElement::CopyFrom(src);
    const CRuzaRibbonTab* tab = DYNAMIC_DOWNCAST(CRuzaRibbonTab, const_cast<CRuzaBaseRibbonElement*>(&src));
    if (tab == NULL) return;
    m_nFullWidth = tab->m_nFullWidth;
    m_nMinWidth = tab->m_nMinWidth;
}

CRect CRuzaRibbonTab::MeasureText(CDC* pDC, CString& text) const {
    text = m_pParent != NULL ? m_pParent->GetDisplayName(TRUE) : CString();
    CRect rectText = m_rect;
    // Without text the whole tab rectangle comes back, so callers test the text before they use
    // the size.
    if (pDC == NULL || text.IsEmpty()) return rectText;
    // A copy of the tab rectangle measured from the tab's top.
    pDC->DrawText(text, rectText, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
    return rectText;
}

void CRuzaRibbonTab::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty() || m_pParent == NULL) return;
    // No tab looks active while the backstage view covers the categories.
    const CRuzaRibbonBar* bar = m_pParent->GetParentRibbonBar();
    const BOOL backstage = bar != NULL && bar->IsBackstageViewActive();
    const BOOL active = (m_pParent->IsActive() || IsDroppedDown()) && !backstage;
    // The visual manager paints the tab and hands back the colour for its text, so it is called
    // even for a tab whose name is empty.
    const COLORREF clrText = CRuzaVisualManager::GetInstance()->OnDrawRibbonCategoryTab(pDC, this, active);
    CString text;
    const CRect rectText = MeasureText(pDC, text);
    if (text.IsEmpty() || text == _T(" ")) return;
    m_nGlowSize = 0;
    // A tab 80 wide with text 50 wide gets 15 on each side; text 78 wide would leave 1, so 4 is
    // used and the name is clipped.
    const int margin = std::max<int>(4, (m_rect.Width() - rectText.Width()) / 2);
    CRect rect = m_rect;
    rect.DeflateRect(margin, 0);
    rect.top += CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight();
    // A name the tab cuts is clipped; its tooltip gives it whole.
    DoDrawText(pDC, text, rect, DT_SINGLELINE | DT_VCENTER, clrText);
}

CRect CRuzaRibbonTab::GetKeyTipRect(CDC* pDC, BOOL) {
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty()) return CRect(0, 0, 0, 0);
    CString text;
    CRect rectText = MeasureText(pDC, text);
    // The tip is centred on the tab and overlaps the bottom of the name by two pixels; a tab
    // without a name uses its own bottom edge.
    const int textBottom = text.IsEmpty() ? m_rect.bottom : rectText.bottom;
    const int left = m_rect.CenterPoint().x - size.cx / 2;
    const int top = textBottom - 2;
    return CRect(left, top, left + size.cx, top + size.cy);
}

BOOL CRuzaRibbonTab::OnKey(BOOL) {
    if (IsDisabled()) return FALSE;
    if (m_pParent == NULL) return FALSE;
    // In a menu bar the key does not switch categories, and TRUE is returned instead of FALSE.
    if (m_pParent->GetParentMenuBar() != NULL) return TRUE;
    CRuzaRibbonBar* bar = m_pParent->GetParentRibbonBar();
    if (bar == NULL) return FALSE;
    bar->SetActiveCategory(m_pParent, FALSE);
    // A minimized ribbon's popup shows the key tips once it has its elements.
    if ((bar->GetHideFlags() & CRuzaRibbonBar::kHideMinimized) == 0 && !bar->IsBackstageMode())
        bar->ShowKeyTips(m_pParent, TRUE);
    return FALSE;
}

void CRuzaRibbonTab::Redraw() {
    CRuzaRibbonBar* bar = GetTabBar();
    if (bar == NULL || m_rect.IsRectEmpty()) return;
    CRect rect = m_rect;
    // Ten more pixels on each side are repainted, for what is drawn over the tab's edges.
    rect.InflateRect(10, 10);
    bar->RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaRibbonTab::OnLButtonDown(CPoint) {
    if (m_pParent == NULL || m_pParent->GetParentRibbonBar() == NULL) return;
    m_pParent->GetParentRibbonBar()->SetActiveCategory(m_pParent, FALSE);
}

void CRuzaRibbonTab::OnLButtonDblClk(CPoint) {
    if (m_pParent == NULL || !m_pParent->IsActive()) return;
    CRuzaRibbonBar* bar = m_pParent->GetParentRibbonBar();
    if (bar == NULL) return;
    // The tick count (the test clock in tests): the double click that
    // activated the tab does not also toggle the ribbon.
    const DWORD activated = m_pParent->GetActivationTime();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. An activation time of -1 skips the test.
    if (activated != (DWORD)-1 && ::GetTickCount() - activated < ::GetDoubleClickTime()) return;
    if ((bar->GetHideFlags() & CRuzaRibbonBar::kHideMinimized) != 0) {
        // The open popup is closed before the panels go back into the bar.
        ClosePopupMenu();
        m_pParent->ShowPanelElements(TRUE);
    } else {
        m_pParent->ShowPanelElements(FALSE);
    }
    if (bar->GetSafeHwnd() == NULL) return;
    // Showing or hiding the panels changes the room the ribbon needs, so the frame lays out its
    // bars anew before the ribbon is repainted.
    if (CFrameWnd* frame = bar->GetParentFrame()) frame->RecalcLayout();
    bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaRibbonTab::OnAccDefaultAction() {
    CRuzaRibbonBar* bar = GetTabBar();
    if (bar == NULL) return;
    if ((bar->GetHideFlags() & CRuzaRibbonBar::kHideMinimized) != 0 && !bar->IsDirectTabActivation()) {
        // As a real click does: the bar's own mouse handlers open the popup.
        const LPARAM at = MAKELPARAM(m_rect.left, m_rect.top);
        // Sent, not posted, so both are handled on return. The point is in client coordinates, as
        // m_rect is.
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        bar->SendMessage(WM_LBUTTONUP, 0, at);
        return;
    }
    bar->SetActiveCategory(m_pParent, FALSE);
}

// ---------------------------------------------------------------- accessibility

HRESULT CRuzaRibbonTab::get_accParent(IDispatch** ppdispParent) {
    CRuzaRibbonBar* bar = GetTabBar();
    if (ppdispParent == NULL || bar == NULL) return E_INVALIDARG;
    *ppdispParent = bar->GetTabGroup().GetAccessible();
    return S_OK;
}

HRESULT CRuzaRibbonTab::get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) {
    if (pszDefaultAction == NULL) return E_INVALIDARG;
    if (varChild.vt != VT_I4 || varChild.lVal != 0) return S_FALSE;
    *pszDefaultAction = RibbonTabBstr(_T("Switch"));
    return S_OK;
}

HRESULT CRuzaRibbonTab::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL) return E_INVALIDARG;
    CRuzaRibbonBar* bar = GetTabBar();
    if (bar == NULL) return S_FALSE;
    // The tab has no children, so only id 0, the tab itself, is answered.
    if (varChild.vt != VT_I4 || varChild.lVal != 0) return S_FALSE;
    CRect rect = m_rect;
    bar->ClientToScreen(&rect);
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaRibbonTab::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) {
    if (pvarEndUpAt == NULL) return E_INVALIDARG;
    pvarEndUpAt->vt = VT_EMPTY;
    if (varStart.vt != VT_I4) return E_INVALIDARG;
    CRuzaRibbonBar* bar = GetTabBar();
    if (varStart.lVal != 0 || bar == NULL) return S_FALSE;
    CRuzaRibbonButtonsGroup& group = bar->GetTabGroup();
    const int index = group.GetButtonIndex(this);
    int target = -1;
    if (navDir == NAVDIR_LEFT || navDir == NAVDIR_PREVIOUS)
        target = index - 1;
    else if (navDir == NAVDIR_RIGHT || navDir == NAVDIR_NEXT)
        target = index + 1;
    else
        return S_FALSE;
    // An index of -1 must not go on, or a move right would land on tab 0. At the ends target is -1
    // or the button count, and the move relies on GetButton giving NULL there.
    CRuzaBaseRibbonElement* tab = index >= 0 ? group.GetButton(target) : NULL;
    if (tab == NULL) return S_FALSE;
    pvarEndUpAt->vt = VT_DISPATCH;
    pvarEndUpAt->pdispVal = tab->GetAccessible();
    return S_OK;
}

HRESULT CRuzaRibbonTab::accHitTest(long, long, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = 0;
    return S_OK;
}

BOOL CRuzaRibbonTab::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    CRuzaRibbonBar* bar = GetTabBar();
    if (m_pParent == NULL || bar == NULL) return FALSE;
    if (!CRuzaBaseRibbonElement::GetAccData(pParent, data)) return FALSE;
    // The base's state is replaced. On a minimized ribbon the open popup marks the tab as selected
    // and pressed; otherwise the active category marks it as selected.
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if ((bar->GetHideFlags() & CRuzaRibbonBar::kHideMinimized) != 0) {
        data.m_dwAccState |= STATE_SYSTEM_HASPOPUP;
        if (IsDroppedDown()) {
            data.m_dwAccState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_PRESSED;
            data.m_strAccDefAction = _T("Close");
        } else {
            data.m_strAccDefAction = _T("Open");
        }
    } else {
        if (m_pParent->IsActive()) data.m_dwAccState |= STATE_SYSTEM_SELECTED;
        data.m_strAccDefAction = _T("Switch");
    }
    if (IsFocused()) data.m_dwAccState |= STATE_SYSTEM_FOCUSED;
    data.m_strAccName = m_pParent->GetDisplayName(FALSE);
    data.m_nAccRole = ROLE_SYSTEM_PAGETAB;
    // Key H reads as "Alt, H": the keys are pressed one after the other.
    data.m_strAccKeys = _T("Alt, ") + m_strKeys;
    return TRUE;
}
