/*
 * Lets a tab switch the pages of a property sheet: the sheet changes its page first, and the tab
 * moves only if that worked. With m_bFollowOnly set, or without a sheet window, just the tab
 * moves, which lets the sheet mark a page without being called back.
 */
#include "ui/frames/RuzaPropSheetTab.h"

#include "afx/propsheet.h"
#include "ui/frames/RuzaPropertySheet.h"

IMPLEMENT_DYNCREATE(CRuzaPropSheetTab, CRuzaTabWnd)

CRuzaPropSheetTab::CRuzaPropSheetTab() : m_pSheet(nullptr), m_bFollowOnly(FALSE) {
    m_bIsPropSheet = TRUE;
    m_bIsDlgControl = TRUE;
    // The sheet places its pages itself; they are its children, not ours.
    EnableResizeTabWindows(FALSE);
}

CPropertyPage* CRuzaPropSheetTab::GetTabPage(int tab) const {
    CWnd* wnd = GetTabWnd(tab);
    return wnd != nullptr && wnd->IsKindOf(RUNTIME_CLASS(CPropertyPage)) ? static_cast<CPropertyPage*>(wnd) : nullptr;
}

int CRuzaPropSheetTab::FindTab(const CPropertyPage* page) const {
    if (page == nullptr) return -1;
    for (int i = 0; i < GetTabsNum(); ++i)
        if (GetTabWnd(i) == page) return i;
    return -1;
}

BOOL CRuzaPropSheetTab::SetActiveTab(int tab) {
    if (m_pSheet == nullptr || m_bFollowOnly || m_pSheet->GetSafeHwnd() == NULL) return CRuzaTabWnd::SetActiveTab(tab);
    CPropertyPage* page = GetTabPage(tab);
    const int pageIndex = page != nullptr ? m_pSheet->GetPageIndex(page) : -1;
    if (pageIndex < 0) return FALSE;
    if (pageIndex != m_pSheet->GetActiveIndex()) {
        // The tab is not moved here; it follows when the sheet reports the page active after the
        // animation.
        if (m_pSheet->IsAnimated()) return m_pSheet->SetActivePageWithTransition(pageIndex);
        CWaitCursor wait;
        if (!m_pSheet->SetActivePage(pageIndex)) return FALSE;
    }
    if (!CRuzaTabWnd::SetActiveTab(tab)) return FALSE;
    if (page->GetSafeHwnd() != NULL && GetSafeHwnd() != NULL) {
        CRect area;
        GetWndArea(area);
        // The page is the sheet's child, so its place is given in the sheet's coordinates.
        MapWindowPoints(m_pSheet, area);
        page->SetWindowPos(NULL, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void CRuzaPropSheetTab::OnFontChanged() {
    CRuzaTabWnd::OnFontChanged();
    // A new font can change the tabs' height; selecting the same tab again refits the page.
    if (GetActiveTab() >= 0) SetActiveTab(GetActiveTab());
}
