// The undo list: its actions, the highlight count its label shows, the
// rows it draws and the label under it.
#include "ui/ribbon/RuzaRibbonUndoButton.h"

#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

#include <algorithm>

namespace {

constexpr UINT kUndoCancelStringId = 17101;
// The string is a Format pattern that takes one int, the number of actions, so a translation has
// to keep that placeholder.
constexpr UINT kUndoManyStringId = 17102;
constexpr UINT kUndoOneStringId = 17103;

}  // namespace

IMPLEMENT_DYNCREATE(CRuzaRibbonUndoLabel, CRuzaRibbonButton)
IMPLEMENT_DYNCREATE(CRuzaRibbonUndoButton, CRuzaRibbonPaletteButton)

// ---------------------------------------------------------------- the label

CRuzaRibbonUndoLabel::CRuzaRibbonUndoLabel(LPCTSTR lpszText) : CRuzaRibbonButton(0, lpszText) {
    SetMargin(CSize(0, 0));
}

void CRuzaRibbonUndoLabel::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRect rectText = m_rect;
    rectText.DeflateRect(5, 0);
    DoDrawText(pDC, m_strText, rectText, DT_SINGLELINE | DT_VCENTER);
}

// ---------------------------------------------------------------- the button

CRuzaRibbonUndoButton::CRuzaRibbonUndoButton() { CommonUndoInit(); }

CRuzaRibbonUndoButton::CRuzaRibbonUndoButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex, int nLargeImageIndex)
    : CRuzaRibbonPaletteButton(nID, lpszText, nSmallImageIndex, nLargeImageIndex) {
    CommonUndoInit();
}

// Both constructors end here. An action number of -1 means that no row is highlighted, and an item
// size of 0 by 0 means that the rows are not measured yet.
void CRuzaRibbonUndoButton::CommonUndoInit() {
    m_strCancel.LoadString(kUndoCancelStringId);
    m_strUndoOne.LoadString(kUndoOneStringId);
    m_strUndoMany.LoadString(kUndoManyStringId);
    m_nActionNumber = -1;
    m_sizeItem = CSize(0, 0);
    SetButtonMode(TRUE);
    SetMenuColumns(1);
    // The label takes its first text from m_strCancel, so the strings have to be loaded before
    // this.
    AddSubItem(new CRuzaRibbonUndoLabel(m_strCancel), -1, FALSE);
}

// The item count is taken from the list after the change, so that row i keeps standing for
// m_arLabels[i]. A null text is stored as an empty row, which keeps the two in step.
void CRuzaRibbonUndoButton::AddUndoAction(LPCTSTR lpszLabel) {
    RemoveIcons();
    m_arLabels.Add(lpszLabel != NULL ? lpszLabel : _T(""));
    SetItemCount((int)m_arLabels.GetSize());
    // A longer text widens the rows the next time the list opens.
    m_sizeItem = CSize(0, 0);
}

void CRuzaRibbonUndoButton::CleanUpUndoList() {
    RemoveIcons();
    m_arLabels.RemoveAll();
    SetItemCount(0);
    m_nActionNumber = -1;
    m_sizeItem = CSize(0, 0);
}

// Zero or a negative count gives the cancel text, 1 the singular text, and 3 the plural pattern
// with 3 filled in.
CString CRuzaRibbonUndoButton::GetLabelText(int nActions) const {
    if (nActions <= 0) return m_strCancel;
    if (nActions == 1) return m_strUndoOne;
    CString strText;
    strText.Format(m_strUndoMany, nActions);
    return strText;
}

void CRuzaRibbonUndoButton::OnShowPopupMenu() {
    CRuzaBaseRibbonElement::OnShowPopupMenu();
    SetSmallIcons(FALSE);
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    // Rows are measured once and the size is kept until an action is added or the list is cleared.
    // Without a bar window the size stays 0 by 0, and the next opening tries again.
    if (m_sizeItem == CSize(0, 0) && pBar != NULL && pBar->GetSafeHwnd() != NULL) {
        CClientDC dc(pBar);
        CFont* pOldFont = dc.SelectObject(pBar->GetFont());
        CSize size(0, 0);
        for (INT_PTR i = 0; i < m_arLabels.GetSize(); ++i) {
            const CSize sizeText = dc.GetTextExtent(m_arLabels[i]);
            size.cx = std::max(size.cx, sizeText.cx);
            size.cy = std::max(size.cy, sizeText.cy);
        }
        // The label changes its text while the list is open, so its three texts count towards the
        // width as well; the height comes from the rows.
        size.cx = std::max(size.cx, dc.GetTextExtent(m_strCancel).cx);
        size.cx = std::max(size.cx, dc.GetTextExtent(m_strUndoOne).cx);
        size.cx = std::max(size.cx, dc.GetTextExtent(m_strUndoMany).cx);
        // Makes room for the 5 pixels that the rows and the label leave free at each side: a
        // widest text of 120 gives 130.
        size.cx += 10;
        if (pOldFont != NULL) dc.SelectObject(pOldFont);
        m_sizeItem = size;
    }
    m_nActionNumber = -1;
    CRuzaRibbonPaletteButton::OnShowPopupMenu();
}

void CRuzaRibbonUndoButton::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonPaletteButton::CopyFrom(s);
    const CRuzaRibbonUndoButton* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonUndoButton, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (pSrc == NULL) return;
    m_nActionNumber = pSrc->m_nActionNumber;
    // The texts replace the old ones rather than being added to them, and the item count follows
    // so that rows and texts still match.
    m_arLabels.RemoveAll();
    m_arLabels.Append(pSrc->m_arLabels);
    SetItemCount((int)m_arLabels.GetSize());
    m_sizeItem = pSrc->m_sizeItem;
    m_strCancel = pSrc->m_strCancel;
    m_strUndoOne = pSrc->m_strUndoOne;
    m_strUndoMany = pSrc->m_strUndoMany;
}

// Undoing reaches from the newest row down to the pointed one, so the zero-based index becomes a
// count: index 2 gives 3 actions, and -1 gives 0, which shows the cancel text. The label is found
// by its class in the open menu's panel, and the icons are redrawn because several rows can change
// at once.
LRESULT CRuzaRibbonUndoButton::NotifyHighlightListItem(int nIndex) {
    CRuzaRibbonPanelMenu* pMenu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, m_pPopupMenu);
    if (pMenu != NULL) {
        m_nActionNumber = nIndex + 1;
        CRuzaRibbonPanel* pPanel = pMenu->GetRibbonMenuBar().GetPanel();
        for (int i = 0; pPanel != NULL && i < pPanel->GetCount(); ++i) {
            CRuzaRibbonUndoLabel* pLabel = DYNAMIC_DOWNCAST(CRuzaRibbonUndoLabel, pPanel->GetElement(i));
            if (pLabel == NULL) continue;
            pLabel->SetText(GetLabelText(m_nActionNumber));
            pLabel->Redraw();
            break;
        }
        RedrawIcons();
    }
    return CRuzaRibbonPaletteButton::NotifyHighlightListItem(nIndex);
}

// Drops a count left from an earlier highlight before the base class handles the click.
void CRuzaRibbonUndoButton::OnClick(CPoint point) {
    m_nActionNumber = -1;
    CRuzaRibbonPaletteButton::OnClick(point);
}

// A click on the label closes the list and does nothing else; for other items the answer is FALSE.
BOOL CRuzaRibbonUndoButton::OnClickPaletteSubItem(CRuzaRibbonButton* pItem, CRuzaRibbonPanelMenuBar*) {
    if (DYNAMIC_DOWNCAST(CRuzaRibbonUndoLabel, pItem) == NULL) return FALSE;
    ClosePopupMenu();
    return TRUE;
}

void CRuzaRibbonUndoButton::OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CRuzaRibbonPaletteIcon* pIcon,
                                              COLORREF clrText) {
    if (pDC == NULL || pIcon == NULL) return;
    const BOOL bWasChecked = pIcon->GetState(CRuzaBaseRibbonElement::StateChecked);
    const BOOL bWasHighlighted = pIcon->GetState(CRuzaBaseRibbonElement::StateHighlighted);
    pIcon->SetState(CRuzaBaseRibbonElement::StateChecked, FALSE);
    // Rows below the action number look highlighted, not just the one under the mouse: with 3,
    // rows 0, 1 and 2 do, and with -1 none does. The icon's real states are borrowed for the
    // background and border calls and put back at the end, so they must be restored on each path
    // added here.
    pIcon->SetState(CRuzaBaseRibbonElement::StateHighlighted, nIconIndex < m_nActionNumber);
    pIcon->OnFillBackground(pDC);
    // An index without a text still gets its background and border.
    if (nIconIndex >= 0 && nIconIndex < m_arLabels.GetSize()) {
        CRect rectText = rectIcon;
        rectText.DeflateRect(5, 0);
        pIcon->DoDrawText(pDC, m_arLabels[nIconIndex], rectText, DT_SINGLELINE | DT_VCENTER, clrText);
    }
    pIcon->OnDrawBorder(pDC);
    pIcon->SetState(CRuzaBaseRibbonElement::StateChecked, bWasChecked);
    pIcon->SetState(CRuzaBaseRibbonElement::StateHighlighted, bWasHighlighted);
}
