// The gallery's items, their icons and its drop-down of one column.
#include "ui/ribbon/RuzaRibbonPaletteButton.h"

#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonPaletteButton, CRuzaRibbonButton)

CRuzaRibbonPaletteButton::CRuzaRibbonPaletteButton()
    : m_bIsButtonMode(FALSE), m_bSmallIcons(FALSE), m_nSelected(0), m_nMenuColumns(-1), m_nItems(0) {}

CRuzaRibbonPaletteButton::CRuzaRibbonPaletteButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex,
                                                   int nLargeImageIndex)
    : CRuzaRibbonButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex),
      m_bIsButtonMode(FALSE),
      m_bSmallIcons(FALSE),
      m_nSelected(0),
      m_nMenuColumns(-1),
      m_nItems(0) {}

CRuzaRibbonPaletteButton::~CRuzaRibbonPaletteButton() { RemoveIcons(); }

void CRuzaRibbonPaletteButton::RemoveIcons() {
    // The copies an open popup shows lead to these icons: it goes first.
    if (m_arIcons.GetSize() > 0 && m_pPopupMenu != NULL) ClosePopupMenu();
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) delete m_arIcons[i];
    m_arIcons.RemoveAll();
}

void CRuzaRibbonPaletteButton::CreateIcons() {
    RemoveIcons();
    for (int i = 0; i < m_nItems; ++i) {
        auto* pIcon = new CRuzaRibbonPaletteIcon(this, i);
        pIcon->m_bIsChecked = i == m_nSelected;
        m_arIcons.Add(pIcon);
    }
    for (int i = -1; i >= -3; --i) m_arIcons.Add(new CRuzaRibbonPaletteIcon(this, i));
}

BOOL CRuzaRibbonPaletteButton::AddSubItem(CRuzaBaseRibbonElement* pItem, int nIndex, BOOL bOnTop) {
    if (pItem == NULL) return FALSE;
    const BOOL bOldTop = pItem->m_bIsOnPaletteTop;
    pItem->m_bIsOnPaletteTop = bOnTop;
    if (!CRuzaRibbonButton::AddSubItem(pItem, nIndex)) {
        pItem->m_bIsOnPaletteTop = bOldTop;
        return FALSE;
    }
    return TRUE;
}

void CRuzaRibbonPaletteButton::GetMenuItems(CRuzaRibbonElementArray& arItems) {
    if (m_arIcons.GetSize() == 0) CreateIcons();
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (m_arSubItems[i]->m_bIsOnPaletteTop) arItems.Add(m_arSubItems[i]);
    for (INT_PTR i = 0; i + 3 < m_arIcons.GetSize(); ++i) arItems.Add(m_arIcons[i]);
    for (INT_PTR i = 0; i < m_arSubItems.GetSize(); ++i)
        if (!m_arSubItems[i]->m_bIsOnPaletteTop) arItems.Add(m_arSubItems[i]);
}

void CRuzaRibbonPaletteButton::RedrawIcons() {
    if (m_pPopupMenu != NULL && m_pPopupMenu->GetSafeHwnd() != NULL) {
        m_pPopupMenu->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;
    }
    for (INT_PTR i = 0; i < m_arIcons.GetSize(); ++i) m_arIcons[i]->Redraw();
}

void CRuzaRibbonPaletteButton::OnShowPopupMenu() {
    CWnd* pWndParent = GetParentWnd();
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pWndParent == NULL || pWndParent->GetSafeHwnd() == NULL || pBar == NULL || pBar->GetSafeHwnd() == NULL) return;
    const CRuzaWindowGuard guard(pWndParent);
    CRuzaBaseRibbonElement::OnShowPopupMenu();
    if (!guard.IsAlive()) return;

    const BOOL bRTL = (pBar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CRect rectScreen = m_rect;
    pWndParent->ClientToScreen(&rectScreen);
    CRuzaRibbonElementArray arItems;
    GetMenuItems(arItems);

    auto* pMenu = new CRuzaRibbonPanelMenu(pBar, arItems, FALSE);
    CRuzaRibbonPanelMenuBar& menuBar = pMenu->GetRibbonMenuBar();
    menuBar.m_bIsButtonMenu = TRUE;
    menuBar.m_bMenuGutter = FALSE;
    pMenu->SetParentRibbonElement(this);
    int x = bRTL ? rectScreen.right : rectScreen.left;
    int y = rectScreen.bottom;
    if (IsInMenuModePanel()) {
        x = bRTL ? rectScreen.left : rectScreen.right;
        y = rectScreen.top;
    }
    const CSize sizeIcon = GetIconSize();
    const int nColumns = m_nMenuColumns >= 1 ? m_nMenuColumns : (m_bSmallIcons ? 10 : 4);
    menuBar.SetPreferredSize(nColumns * (sizeIcon.cx + 2 * GetCellMargin()), 0);
    if (!pMenu->Create(pWndParent, x, y, (HMENU)NULL, FALSE, TRUE)) {
        pMenu->m_pParentRibbonElement = NULL;
        delete pMenu;
        if (guard.IsAlive()) SetDroppedDown(NULL);
        return;
    }
    if (!guard.IsAlive()) return;
    SetDroppedDown(pMenu);
    m_bOnBeforeShowItemMenuIsSent = FALSE;
}

void CRuzaRibbonPaletteButton::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const CRuzaRibbonPaletteButton* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteButton, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (pSrc == NULL) return;
    RemoveIcons();
    m_bIsButtonMode = pSrc->m_bIsButtonMode;
    m_bSmallIcons = pSrc->m_bSmallIcons;
    m_nSelected = pSrc->m_nSelected;
    m_nMenuColumns = pSrc->m_nMenuColumns;
    m_nItems = pSrc->m_nItems;
}
