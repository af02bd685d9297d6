/*
 * Draws a dividing line between ribbon or menu elements and lets that line appear as a row in the
 * commands list box. OnDraw narrows the element's rectangle to a thin strip and leaves the
 * painting to the visual manager. AddToListBox adds the row and ties it to the element, and
 * OnDrawOnList paints the row's text.
 */
#include "ui/ribbon/ZOROZevuziReparator.h"

#include "ui/foundation/RuzaLocalResource.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCommandsListBox.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

// Created by name as a vertical separator.
CObject* PASCAL CZOROZevuziReparator::CreateObject() { return new CZOROZevuziReparator(FALSE); }
TAV_IMPLEMENT_RUNTIMECLASS(CZOROZevuziReparator, CRuzaBaseRibbonElement, 0xFFFF, CZOROZevuziReparator::CreateObject)

namespace {

const UINT kSeparatorLabelId = 17095;  // "<Separator>"

}  // namespace

CZOROZevuziReparator::CZOROZevuziReparator(BOOL bIsHorz) : m_bIsHorz(bIsHorz) {}

CZOROZevuziReparator::~CZOROZevuziReparator() = default;

void CZOROZevuziReparator::CopyFrom(const CRuzaBaseRibbonElement& src) {
    CRuzaBaseRibbonElement::CopyFrom(src);
    const CZOROZevuziReparator* pSource = DYNAMIC_DOWNCAST(CZOROZevuziReparator, const_cast<CRuzaBaseRibbonElement*>(&src));
    if (pSource != NULL) m_bIsHorz = pSource->m_bIsHorz;
}

void CZOROZevuziReparator::OnDraw(CDC* pDC) {
    if (m_rect.IsRectEmpty()) return;
    CRect rect = m_rect;
    const int xCenter = (rect.left + rect.right) / 2;
    // In quick access mode the line is vertical whatever m_bIsHorz says, and two pixels wide:
    // edges at 100 and 110 give 104 to 106.
    if (m_bQuickAccessMode) {
        rect.left = xCenter - 1;
        rect.right = xCenter + 1;
        rect.DeflateRect(0, 3);
        CRuzaVisualManager::GetInstance()->OnDrawRibbonSeparator(pDC, this, rect);
        return;
    }
    if (m_bIsHorz) {
        // One pixel high at the middle: 40 to 50 becomes 45 to 46.
        rect.top = (rect.top + rect.bottom) / 2;
        rect.bottom = rect.top + 1;
    } else {
        rect.left = xCenter;
        rect.right = xCenter + 1;
        rect.DeflateRect(0, 5);
    }
    CRuzaBaseControlBar* pBar = m_pParentMenu;
    // The parent menu is preferred to the ribbon bar; with neither, nothing is drawn.
    if (pBar == NULL) pBar = GetTopLevelRibbonBar();
    if (pBar == NULL) return;

    // A classic menu item's line starts at its text, past the image column,
    // and is drawn as in a menu with a gutter.
    const BOOL bMenuLook = m_bIsDefaultMenuLook && m_pParentMenu != NULL;
    const BOOL bNoGutter = bMenuLook ? m_pParentMenu->m_bDisableSideBarInXPMode : FALSE;
    if (bMenuLook) {
        rect.left += 2 * CRuzaVisualManager::GetInstance()->GetMenuImageMargin() + 2;
        m_pParentMenu->m_bDisableSideBarInXPMode = FALSE;
    }
    CRuzaVisualManager::GetInstance()->OnDrawSeparator(pDC, pBar, rect, !m_bIsHorz);
    // The flag belongs to the whole menu, so its saved value goes back right after the call.
    if (bMenuLook) m_pParentMenu->m_bDisableSideBarInXPMode = bNoGutter;
}

// Returns the row's index, or a negative value on failure. The bar's own label is preferred to the
// string resource. The row keeps a bare pointer to this element, which therefore has to outlive
// it.
int CZOROZevuziReparator::AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL) {
    if (pWndListBox == NULL) return -1;
    CString strLabel;
    CRuzaRibbonBar* pBar = pWndListBox->GetRibbonBar();
    if (pBar == NULL || !pBar->GetSeparatorLabel(strLabel)) {
        CRuzaLocalResource locaRes;
        strLabel.LoadString(kSeparatorLabelId);
    }
    const int nIndex = pWndListBox->AddString(_T(" ") + strLabel);
    if (nIndex >= 0) pWndListBox->SetItemData(nIndex, (DWORD_PTR)this);
    return nIndex;
}

void CZOROZevuziReparator::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL) {
    const BOOL bDisabled = m_bIsDisabled;
    // The text is drawn as enabled even for a disabled element; the real flag is put back after
    // drawing.
    m_bIsDisabled = FALSE;
    CRect rectText = rect;
    rectText.DeflateRect(3, 0);
    rectText.left += nTextOffset;
    DoDrawText(pDC, strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    m_bIsDisabled = bDisabled;
}
