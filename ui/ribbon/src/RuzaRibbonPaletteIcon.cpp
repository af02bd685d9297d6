// A gallery icon: its size, check box, drawing, clicks and keys.
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Draws one cell of a ribbon gallery and turns input on it into calls on the gallery that owns it.
// An index of zero or more marks a selectable item, while a negative one marks a control cell that
// scrolls or opens the popup. Sizes, texts, item drawing and commands come from the gallery
// through m_pOwner, which may be null and is tested before use. Layout sets the check box
// rectangle that drawing and clicks later read. A popup works on copies that share the owner, and
// m_pOriginal leads from a copy back to the icon it stands for.
IMPLEMENT_DYNCREATE(CRuzaRibbonPaletteIcon, CRuzaRibbonButton)

namespace {

// Menu glyphs of the control icons.
constexpr int kPaletteIconGlyphUp = 7;
constexpr int kPaletteIconGlyphDown = 0;
constexpr int kPaletteIconGlyphMenu = 29;
constexpr int kPaletteIconRoleListItem = 34;  // ROLE_SYSTEM_LISTITEM

}  // namespace

CRuzaRibbonPaletteIcon::CRuzaRibbonPaletteIcon(CRuzaRibbonPaletteButton* owner, int index)
    : m_nIndex(index),
      m_nImageIndex(index),
      m_pOwner(owner),
      m_bIsFirstInRow(FALSE),
      m_bIsLastInRow(FALSE),
      m_bIsFirstInColumn(FALSE),
      m_bIsLastInColumn(FALSE),
      m_bIsCheckBoxChecked(FALSE) {
    m_rectCheckBox.SetRectEmpty();
    if (owner != NULL) m_pParent = owner->GetParentCategory();
}

// True only for an item whose gallery has images in its own list and does not draw its cells
// itself. The class test comes first because the static cast below relies on it.
BOOL CRuzaRibbonPaletteIcon::IsImageItem(const CRuzaBaseRibbonElement* element) {
    if (element == NULL || !element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonPaletteIcon))) return FALSE;
    const auto* icon = static_cast<const CRuzaRibbonPaletteIcon*>(element);
    const CRuzaRibbonPaletteButton* owner = icon->m_pOwner;
    return icon->IsItem() && owner != NULL && !owner->m_bIsOwnerDraw && owner->m_imagesPalette.GetCount() > 0;
}

CWnd* CRuzaRibbonPaletteIcon::GetParentWnd() {
    // A copy in a popup is drawn there; the gallery's own icons where the
    // gallery is.
    if (m_pParentMenu != NULL) return m_pParentMenu;
    return m_pOwner != NULL ? m_pOwner->GetParentWnd() : CRuzaRibbonButton::GetParentWnd();
}

CString CRuzaRibbonPaletteIcon::GetToolTipText() const {
    return m_pOwner != NULL ? m_pOwner->GetIconToolTip(this) : CString();
}

CString CRuzaRibbonPaletteIcon::GetDescription() const {
    return m_pOwner != NULL ? m_pOwner->GetIconDescription(this) : CString();
}

// The plain cell is the icon plus a margin on each side: 32x32 with margin 3 gives 38x38. In menu
// list mode the text is added to the width, but only when a DC is there to measure it; with no DC
// the plain cell is returned.
CSize CRuzaRibbonPaletteIcon::GetRegularSize(CDC* pDC) {
    if (m_pOwner == NULL) return CSize(0, 0);
    const int nMargin = m_pOwner->GetCellMargin();
    CSize size = m_pOwner->GetIconSize() + CSize(2 * nMargin, 2 * nMargin);
    if (m_pOwner->m_bMenuListMode && pDC != NULL) {
        const CSize sizeText = pDC->GetTextExtent(m_strText);
        const CString strDescription = GetDescription();
        int w = sizeText.cx;
        int h = sizeText.cy + 2 * GetMargin().cy;
        if (!strDescription.IsEmpty()) {
            // The title is measured in bold for its width, and the old font is put back before the
            // description is measured. With titles 66 wide in bold and 14 high, a description of
            // 90x14 and margins of 4x3, w is 90 and h is 31, so a 38x38 cell grows to 136x38.
            CFont* pOldFont = pDC->SelectObject(&GetGlobalData().fontBold);
            const CSize sizeBold = pDC->GetTextExtent(m_strText);
            pDC->SelectObject(pOldFont);
            const CSize sizeDescription = pDC->GetTextExtent(strDescription);
            w = std::max<int>(sizeBold.cx, sizeDescription.cx);
            h = sizeText.cy + sizeDescription.cy + GetMargin().cy;
        }
        size.cx += w + 2 * GetMargin().cx;
        size.cy = std::max<int>(size.cy, h + 2 * GetMargin().cy);
    }
    return size;
}

void CRuzaRibbonPaletteIcon::OnAfterChangeRect(CDC* pDC) {
    CRuzaRibbonButton::OnAfterChangeRect(pDC);
    UpdateCheckBoxRect();
}

// Must run after each change of m_rect, since the box is placed relative to it. An empty result
// means no check box: OnDraw then draws none and OnClick tests none.
void CRuzaRibbonPaletteIcon::UpdateCheckBoxRect() {
    m_rectCheckBox.SetRectEmpty();
    if (m_pOwner == NULL || !m_pOwner->m_bShowCheckBoxes || m_nIndex < 0) return;
    const CSize sizeBox = CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize();
    // Cells too small for the box get none: a 13x13 box needs a cell of at least 30x30.
    if (m_rect.Width() < 2 * sizeBox.cx + 4 || m_rect.Height() < 2 * sizeBox.cy + 4) return;
    CRect rect = m_rect;
    rect.DeflateRect(5, 5);
    // Locations 0 and 1 are top and bottom left, 2 is top right, and any other value is bottom
    // right. For a cell from 0,0 to 40,40 and a 13x13 box, location 0 starts at 3,5 and location 2
    // at 24,5.
    switch (m_pOwner->m_nCheckBoxLocation) {
    case 0: m_rectCheckBox = CRect(CPoint(rect.left - 2, rect.top), sizeBox); break;
    case 1: m_rectCheckBox = CRect(CPoint(rect.left - 2, rect.bottom - sizeBox.cy), sizeBox); break;
    case 2: m_rectCheckBox = CRect(CPoint(rect.right - sizeBox.cx + 2, rect.top), sizeBox); break;
    default: m_rectCheckBox = CRect(CPoint(rect.right - sizeBox.cx + 2, rect.bottom - sizeBox.cy), sizeBox); break;
    }
}

// Stores the state here and in the original, then passes it to the other galleries on the ribbon
// with the same command, matching icons by index.
void CRuzaRibbonPaletteIcon::SetCheckBoxState(BOOL bChecked, BOOL bRedraw) {
    m_bIsCheckBoxChecked = bChecked;
    // Without this the state set on a popup copy would not reach the icon it was copied from.
    if (auto* pOriginal = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_pOriginal)) pOriginal->m_bIsCheckBoxChecked = bChecked;
    if (bRedraw) Redraw();
    if (m_pOwner == NULL || m_pOwner->IsNotifySuppressed()) return;
    CRuzaRibbonBar* pBar = m_pOwner->GetTopLevelRibbonBar();
    if (pBar == NULL) return;
    CRuzaRibbonElementArray arElements;
    pBar->GetElementsByID(m_pOwner->GetCommandID(), arElements, TRUE);
    for (INT_PTR i = 0; i < arElements.GetSize(); ++i) {
        auto* pGallery = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteButton, arElements[i]);
        if (pGallery == NULL || pGallery == m_pOwner) continue;
        // Suppression ends a nested call for that gallery's icon at the test above, so galleries
        // with one command do not keep updating each other.
        pGallery->SuppressNotify(TRUE);
        pGallery->SetIconCheckBox(m_nIndex, bChecked);
        pGallery->SuppressNotify(FALSE);
    }
}

// Repeats go straight to OnClickIcon, without the OnBeforeClickIcon check or the command that
// OnClick adds.
BOOL CRuzaRibbonPaletteIcon::OnAutoRepeat() {
    if (m_bIsDisabled || m_pOwner == NULL) return FALSE;
    m_pOwner->OnClickIcon(this);
    return TRUE;
}

void CRuzaRibbonPaletteIcon::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const CRuzaRibbonPaletteIcon* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (pSrc == NULL) return;
    // The owner pointer is shared, not owned. The check box rectangle is not copied, as it belongs
    // to the source's position; layout works it out for the copy.
    m_nIndex = pSrc->m_nIndex;
    m_nImageIndex = pSrc->m_nImageIndex;
    m_pOwner = pSrc->m_pOwner;
    m_bIsChecked = pSrc->m_bIsChecked;
    m_bIsCheckBoxChecked = pSrc->m_bIsCheckBoxChecked;
}

void CRuzaRibbonPaletteIcon::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty() || m_pOwner == NULL) return;
    CRuzaVisualManager* pLook = CRuzaVisualManager::GetInstance();
    if (m_nIndex < 0) {
        pLook->OnDrawRibbonPaletteIcon(pDC, this);
        CRect rectGlyph = m_rect;
        int nGlyph = kPaletteIconGlyphMenu;
        if (IsScrollUpIcon()) nGlyph = kPaletteIconGlyphUp;
        if (IsScrollDownIcon()) nGlyph = kPaletteIconGlyphDown;
        // In a tall menu cell the glyph keeps to the top: a cell 15 wide and 40 high gives it a
        // height of 17.
        if (IsMenuIcon() && rectGlyph.Height() > rectGlyph.Width() + 2)
            rectGlyph.bottom = rectGlyph.top + rectGlyph.Width() + 2;
        pLook->OnDrawRibbonPaletteIconGlyph(pDC, this, nGlyph, rectGlyph);
        return;
    }
    const BOOL bOwnerDisabled = m_pOwner->IsDisabled();
    if (bOwnerDisabled && !m_pOwner->m_bDrawDisabledItems) return;
    // An owner-drawn gallery gets the standard fill and border only if it asks for the default
    // button style. Otherwise the colour stays -1 when the gallery draws the item.
    const BOOL bFill = m_pOwner->m_bDefaultButtonStyle || !m_pOwner->m_bIsOwnerDraw;
    COLORREF clrText = (COLORREF)-1;
    if (bFill) {
        // A disabled item is filled as unchecked. The flag is changed only for that call and then
        // restored, because it holds the real selection.
        const BOOL bWasChecked = m_bIsChecked;
        if (m_bIsDisabled) m_bIsChecked = FALSE;
        clrText = OnFillBackground(pDC);
        m_bIsChecked = bWasChecked;
    }
    CRect rectCell = m_rect;
    if (m_pOwner->m_bShowCheckBoxes && !m_pOwner->m_bCheckBoxOnImage) {
        const int nBox = pLook->GetCheckRadioDefaultSize().cx;
        if (m_pOwner->m_nCheckBoxLocation == 0 || m_pOwner->m_nCheckBoxLocation == 1)
            rectCell.OffsetRect(nBox, 0);
        else
            rectCell.right -= nBox;
    }
    m_pOwner->OnDrawPaletteIcon(pDC, rectCell, m_nImageIndex, this, clrText);
    // Drawn after the item's content so that the box lies on top of it.
    if (!m_rectCheckBox.IsRectEmpty())
        pLook->OnDrawCheckBoxEx(pDC, m_rectCheckBox, m_bIsCheckBoxChecked ? 1 : 0, FALSE, FALSE, !bOwnerDisabled);
    if (bFill) OnDrawBorder(pDC);
}

BOOL CRuzaRibbonPaletteIcon::OnAddToQAToolbar(CRuzaRibbonQuickAccessToolbar& qat) {
    if (m_pOwner == NULL) return FALSE;
    if (!m_pOwner->IsCustom()) return m_pOwner->OnAddToQAToolbar(qat);
    // A custom gallery adds the ribbon's own gallery with its command.
    CRuzaRibbonBar* pBar = m_pOwner->GetTopLevelRibbonBar();
    if (pBar == NULL) return FALSE;
    CRuzaRibbonElementArray arElements;
    pBar->GetElementsByID(m_pOwner->GetCommandID(), arElements, FALSE);
    // The first element that is not custom decides the result; if there is none, nothing is added.
    for (INT_PTR i = 0; i < arElements.GetSize(); ++i)
        if (!arElements[i]->IsCustom()) return arElements[i]->OnAddToQAToolbar(qat);
    return FALSE;
}

UINT CRuzaRibbonPaletteIcon::GetQuickAccessToolbarID() const {
    return m_pOwner != NULL ? m_pOwner->GetCommandID() : m_nID;
}

BOOL CRuzaRibbonPaletteIcon::HandlesLeftArrowKey() const {
    return m_pOwner == NULL || !m_pOwner->IsIconLeftArrowKeyDisabled();
}

void CRuzaRibbonPaletteIcon::OnLButtonDown(CPoint point) {
    if (IsMenuIcon() && m_pOwner != NULL) {
        // The pressed and highlighted looks are cleared and redrawn before the popup opens. The
        // base handler is skipped, so the popup opens on button down.
        m_bIsPressed = m_bIsHighlighted = FALSE;
        Redraw();
        m_pOwner->OnShowPopupMenu();
        return;
    }
    CRuzaRibbonButton::OnLButtonDown(point);
}

// Reports the highlighted index to the gallery, with -1 for none. Moving from item 2 to item 3
// makes item 2 stay silent and item 3 report 3, so no -1 comes between them; leaving the items
// altogether reports -1.
void CRuzaRibbonPaletteIcon::OnHighlight(BOOL bHighlight) {
    if (m_pOwner == NULL || !IsItem()) return;
    if (!bHighlight) {
        // Moving onto another item: that one tells its own index.
        CWnd* pWnd = m_pParentMenu != NULL ? static_cast<CWnd*>(m_pParentMenu) : m_pOwner->GetParentWnd();
        if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL) {
            CPoint point;
            ::GetCursorPos(&point);
            pWnd->ScreenToClient(&point);
            CRuzaBaseRibbonElement* pHit = NULL;
            if (m_pParentMenu != NULL && m_pParentMenu->GetPanel() != NULL)
                pHit = m_pParentMenu->GetPanel()->HitTest(point);
            else
                pHit = m_pOwner->HitTest(point);
            const CRuzaRibbonPaletteIcon* pIcon = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, pHit);
            if (pIcon != NULL && pIcon != this && pIcon->IsItem()) return;
        }
    }
    m_pOwner->NotifyHighlightListItem(bHighlight ? m_nIndex : -1);
}

BOOL CRuzaRibbonPaletteIcon::OnProcessKey(UINT nChar) {
    if (nChar == VK_SPACE && m_pOwner != NULL && m_pOwner->m_bShowCheckBoxes && IsItem()) {
        SetCheckBoxState(!m_bIsCheckBoxChecked, TRUE);
        return TRUE;
    }
    return CRuzaRibbonButton::OnProcessKey(nChar);
}

// The gallery may refuse the click first. A hit on the check box then only toggles it, and any
// other hit goes to OnClickIcon, followed for items by the gallery's command.
void CRuzaRibbonPaletteIcon::OnClick(CPoint point) {
    CRuzaRibbonPaletteButton* pOwner = m_pOwner;
    if (pOwner == NULL) return;
    if (!pOwner->OnBeforeClickIcon(this, point)) return;
    // The gallery is handed the original icon rather than the popup's copy; an icon with no
    // original stands for itself.
    auto* pTarget = DYNAMIC_DOWNCAST(CRuzaRibbonPaletteIcon, m_pOriginal);
    if (pTarget == NULL) pTarget = this;
    if (!m_rectCheckBox.IsRectEmpty() && m_rectCheckBox.PtInRect(point)) {
        SetCheckBoxState(!m_bIsCheckBoxChecked, TRUE);
        pOwner->OnIconCheckChanged(pTarget);
        return;
    }
    // Read before OnClickIcon, so that no member of this icon is needed once that call has run.
    CRuzaRibbonPanelMenuBar* pMenuBar = m_pParentMenu != NULL ? m_pParentMenu : pOwner->GetParentMenu();
    const BOOL bControl = m_nIndex < 0;
    pOwner->OnClickIcon(pTarget);
    // Scroll and menu cells end here, since they choose no item and must not send the command.
    if (bControl) return;
    if (pMenuBar != NULL && pMenuBar->GetSafeHwnd() != NULL) {
        if (pOwner->m_nPaletteID != 0) pOwner->SetNotifyPaletteID(TRUE);
        pOwner->SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);
        pOwner->OnSetFocus(FALSE);
        // The bar sends the gallery's command and closes the popup with
        // this copy: nothing of it is touched afterwards.
        pMenuBar->OnClickMenuItem(pOwner, CPoint(0, 0));
        return;
    }
    // With no popup window to pass the click through, the gallery sends its command itself.
    pOwner->NotifyCommand(FALSE);
}

BOOL CRuzaRibbonPaletteIcon::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaRibbonButton::GetAccData(pParent, data)) return FALSE;
    if (m_nIndex >= 0) {
        // For items this replaces the state set by the base class, while the menu cell below adds
        // to it. Checked is reported for a selected item as well as for a ticked box.
        data.m_dwAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
        if (m_bIsHighlighted) data.m_dwAccState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
        if (m_bIsChecked || m_bIsCheckBoxChecked) data.m_dwAccState |= STATE_SYSTEM_CHECKED;
        data.m_strAccName = GetToolTipText();
        data.m_nAccRole = kPaletteIconRoleListItem;
        data.m_strAccDefAction = _T("DoubleClick");
        return TRUE;
    }
    if (IsMenuIcon()) {
        data.m_nAccRole = 58;  // ROLE_SYSTEM_BUTTONDROPDOWNGRID
        data.m_dwAccState |= STATE_SYSTEM_HASPOPUP;
        data.m_strAccDefAction = _T("Open");
        // While this cell's popup is open the default action reads Close and the state is pressed.
        if (m_pOwner != NULL && m_pOwner->GetDroppedDown() == this) {
            data.m_strAccDefAction = _T("Close");
            data.m_dwAccState |= STATE_SYSTEM_PRESSED;
        }
        data.m_strAccName = m_pOwner != NULL ? m_pOwner->GetText() : CString();
        data.m_strAccValue = GetToolTipText();
        return TRUE;
    }
    CString strName;
    // If the string cannot be loaded, the name from the base class stays.
    if (strName.LoadString(IsScrollUpIcon() ? 17123 : 17124)) data.m_strAccName = strName;
    data.m_strAccValue = GetToolTipText();
    return TRUE;
}
