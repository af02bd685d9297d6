/*
 * Implements the menu item that expands a shortened popup menu to all its commands. A click
 * reaches the popup through the parent menu bar, either at once or by way of the bar's timer.
 * Drawing and height are left to the visual manager. The tooltip and the accessibility data share
 * the helpers below, so both name the same key.
 */
#include "ui/toolbars/RuzaShowAllButton.h"

#include "afx/afx.h"
#include "controls/controls.h"
#include "res/ruza_bars.h"
#include "ui/foundation/RuzaKeyHelper.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CRuzaShowAllButton, CRuzaToolbarMenuButton)

namespace {
constexpr int kShowAllWidth = 50;

// The key that expands the menu, as the user reads it.
CString ShowAllExpandKeys() {
    ACCEL accel = {FVIRTKEY | FCONTROL, VK_DOWN, 0};
    CString keys;
    CRuzaKeyHelper(&accel).Format(keys);
    return keys;
}

// "Expand (" + that key + ")".
CString ShowAllExpandText() {
    CString format;
    {
        // The inner block ends the resource object's life right after the string is loaded, before
        // the text is formatted.
        CRuzaLocalResource local;
        format.LoadString(IDS_RUZA_EXPAND_MENU);
    }
    CString text;
    text.Format(format, (LPCTSTR)ShowAllExpandKeys());
    return text;
}
}  // namespace

CSize CRuzaShowAllButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL) {
    return CSize(kShowAllWidth, CRuzaVisualManager::GetInstance()->GetShowAllMenuItemsHeight(pDC, defaultSize));
}

void CRuzaShowAllButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL, BOOL, BOOL highlight, BOOL,
                                BOOL) {
    FillInterior(pDC, rect, highlight, FALSE);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    const BOOL pushed = (m_nStyle & (kStyleChecked | kStylePressed)) != 0;
    // For an item both hot and pushed the hot state decides the fill, while the border below tests
    // pushed first.
    const int state = highlight ? kButtonStateHot : (pushed ? kButtonStatePushed : kButtonStateNormal);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    look->OnDrawShowAllMenuItems(pDC, inner, state);
    if (pushed)
        look->OnDrawButtonBorder(pDC, this, inner, kButtonStatePushed);
    else if (highlight)
        look->OnDrawButtonBorder(pDC, this, inner, kButtonStateHot);
}

// Returns FALSE when the item is not inside a popup menu bar, or on an immediate click when that
// bar has no popup menu as its parent. A delayed click returns TRUE even if the delay setting is
// off and no timer starts.
BOOL CRuzaShowAllButton::OnClick(CWnd*, BOOL delay) {
    auto* bar = DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, m_pWndParent);
    if (bar == NULL)
        return FALSE;
    if (!delay) {
        auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, bar->GetParent());
        if (popup == NULL)
            return FALSE;
        popup->ShowAllCommands();  // this item is rebuilt: touch nothing after
        return TRUE;
    }
    if (CRuzaMenuBar::IsShowAllCommandsDelay())
        bar->StartPopupMenuTimer(this, 2);
    return TRUE;
}

INT_PTR CRuzaShowAllButton::OnToolHitTest(const CWnd*, tagTOOLINFOW* pTI) {
    if (pTI == NULL)
        return FALSE;
    // The tooltip machinery frees the text.
    pTI->lpszText = ::wcsdup(ShowAllExpandText());
    pTI->uId = 0;
    return TRUE;
}

BOOL CRuzaShowAllButton::SetAccessibleData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaToolbarMenuButton::SetAccessibleData(pParent, data))
        return FALSE;
    // A name or key text that the base class has already filled in is kept; the expand texts serve
    // as the fallback.
    if (data.m_strAccName.IsEmpty())
        data.m_strAccName = ShowAllExpandText();
    if (data.m_strAccKeys.IsEmpty())
        data.m_strAccKeys = ShowAllExpandKeys();
    return TRUE;
}
