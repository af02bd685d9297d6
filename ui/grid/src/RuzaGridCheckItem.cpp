/*
 * A grid item that holds a boolean value and shows it as a check box with an optional label. A
 * click and the space bar both end in one toggle, which stores the negated value and then tells
 * the owner. Drawing places the box first and the label beside it, and notes whether the label was
 * cut, which the tooltip reads later. The archive record is the base item's followed by the label.
 */
#include "ui/grid/RuzaGridCheckItem.h"

#include "core/archive.h"
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridRow.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "RuzaGridItemSnapshot.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CRuzaGridCheckItem, CRuzaGridItem, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kCheckBoxMarginY = 2;       // the box keeps this far from the cell's top and bottom
constexpr int kCheckLabelGap = 4;         // between the box and the label, before scaling
constexpr int kCheckMarkGlyph = 2;   // the menu glyph of the check mark
constexpr DWORD kCheckItemFlags = 0x20;

// VARIANT_TRUE is -1, not 1, so a BOOL is mapped rather than stored as it is.
VARIANT BoolVariant(BOOL b) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

}  // namespace

CRuzaGridCheckItem::CRuzaGridCheckItem() : CRuzaGridCheckItem(FALSE) {}

CRuzaGridCheckItem::CRuzaGridCheckItem(BOOL bChecked, LPCTSTR lpszLabel) : CRuzaGridItem(BoolVariant(bChecked)) {
    if (lpszLabel != NULL) m_strCheckLabel = lpszLabel;
    AllowEdit(FALSE);
    SetFlags(kCheckItemFlags);
}

CRuzaGridCheckItem::~CRuzaGridCheckItem() = default;

// A value of any other type counts as unchecked.
BOOL CRuzaGridCheckItem::IsChecked() const {
    const VARIANT& v = GetValue();
    return v.vt == VT_BOOL && v.boolVal != VARIANT_FALSE;
}

// The box is a square of the grid's button width, centred in the cell without a label and at its
// left edge with one. In a cell 100 wide and 20 high, the margin leaves a height of 16: a width of
// 14 gives x 43-57 and y 3-17, while a width of 24 shrinks to 16 and gives x 42-58.
CRect CRuzaGridCheckItem::GetCheckBoxRect(CRect rectCell) const {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    const int nSize = pGrid != NULL ? pGrid->GetButtonWidth() : rectCell.Height();
    CRect rect = rectCell;
    rect.DeflateRect(0, kCheckBoxMarginY);
    CRect box = rect;
    box.left = m_strCheckLabel.IsEmpty() ? rect.CenterPoint().x - nSize / 2 : rect.left;
    box.right = box.left + nSize;
    if (box.Height() != nSize) {
        const int nCentreX = box.CenterPoint().x;
        if (box.Height() < nSize) {
            const int nHeight = box.Height();
            // Too low a cell shrinks the box about its own centre, so a labelled box moves in from
            // the left edge.
            box.left = nCentreX - nHeight / 2;
            box.right = box.left + nHeight;
        } else {
            const int nWidth = box.Width();
            const DWORD dwAlign = GetFlags() & kVertAlignMask;
            if (dwAlign == kAlignTop) {
                box.top = rectCell.top;
            } else if (dwAlign == kAlignBottom) {
                box.top = rectCell.bottom - nWidth;
            } else {
                box.top = box.CenterPoint().y - nWidth / 2;
            }
            box.bottom = box.top + nWidth;
        }
    }
    return box;
}

void CRuzaGridCheckItem::OnDrawValue(CDC* pDC, CRect rect) {
    const COLORREF clrText = OnFillBackground(pDC, rect);
    const CRect box = GetCheckBoxRect(rect);
    CRuzaVisualManager::GetInstance()->OnDrawCheckBox(pDC, box, FALSE, IsChecked(), IsEnabled());
    const COLORREF clrOld = pDC->GetTextColor();
    // A colour of -1 means that none was given, and the text colour of the device context stays.
    if (clrText != (COLORREF)-1) pDC->SetTextColor(clrText);
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (!m_strCheckLabel.IsEmpty() && pGrid != NULL) {
        int nGap = kCheckLabelGap;
        if (GetGlobalData().imageScaling) nGap = (int)std::lround(nGap * GetGlobalData().dpiScale);
        const CRect rectLabel(box.right + nGap, box.top, rect.right, box.bottom);
        SetTextClipped(pGrid->DrawClippedText(pDC, m_strCheckLabel, rectLabel,
                                              DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS));
    }
    pDC->SetTextColor(clrOld);
}

void CRuzaGridCheckItem::OnPrintValue(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    // An unchecked box prints nothing at all, not even a frame.
    if (pGrid == NULL || !IsChecked()) return;
    const RUZA_GRID_PRINT_STATE& state = pGrid->GetPrintState();
    const int nMarginX = std::max(1, state.m_info.nScaleX);
    const int nMarginY = std::max(1, state.m_info.nScaleY);
    CRect box(rect.left, rect.top, rect.left + state.m_nButtonWidth, rect.bottom);
    box.DeflateRect(nMarginX, nMarginY);
    // Shrinking and then shifting by the same margin leaves the right and bottom edges in place
    // and puts the whole margin at the left and top. With a margin of 5, 0-100 becomes 5-95 and
    // then 10-100.
    box.OffsetRect(nMarginX, nMarginY);
    // Margins larger than the box turn its edges around; they are put in order before the clip
    // test.
    box.NormalizeRect();
    CRect rectMeet;
    if (!rectMeet.IntersectRect(box, &state.m_info.rectClip)) return;
    // The glyph at its own size, centred; the caller clips it to the page.
    CRuzaMenuGlyphImages::DrawCentered(pDC, kCheckMarkGlyph, box, CRuzaMenuGlyphImages::stateBlack);
}

CRect CRuzaGridCheckItem::GetRect() const {
    CRect rect = GetItemRect();
    CRuzaGridCtrl* pGrid = GetOwnerList();
    // With a label, the strip of the box is left out, so the rectangle starts where the label's
    // part of the cell begins.
    if (!m_strCheckLabel.IsEmpty() && pGrid != NULL) rect.left += pGrid->GetButtonWidth();
    return rect;
}

// A value that is not boolean reads as unchecked, so the first toggle makes it true.
void CRuzaGridCheckItem::Toggle() {
    SetValue(BoolVariant(!IsChecked()), TRUE);
    // The owner hears of it and may delete this item: nothing after.
    OnItemChanged();
}

BOOL CRuzaGridCheckItem::OnClickValue(UINT uiMsg, CPoint point) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    // A right click toggles as a left one does (kept as it always was).
    const BOOL bPress = uiMsg == WM_LBUTTONDOWN || uiMsg == WM_RBUTTONDOWN;
    // Other mouse messages, an open edit window and a read-only grid or item are left to the base
    // class.
    if (!bPress || GetEditWnd() != NULL || pGrid == NULL || !pGrid->IsEditable() || IsReadOnlyEdit())
        return CRuzaGridItem::OnClickValue(uiMsg, point);
    // A disabled box refuses the mouse as it refuses the space bar: a click
    // must not change a disabled value.
    if (!IsEnabled()) return FALSE;
    const CRect& rectItem = GetItemRect();
    // With a label, only a strip as wide as the button and as high as the item toggles, a larger
    // target than the drawn box; without a label, a press anywhere toggles.
    const CRect rectBox(rectItem.left, rectItem.top, rectItem.left + pGrid->GetButtonWidth(), rectItem.bottom);
    if (!m_strCheckLabel.IsEmpty() && !rectBox.PtInRect(point)) return CRuzaGridItem::OnClickValue(uiMsg, point);
    Toggle();
    // The item may be gone by now, so no member is touched here.
    return TRUE;
}

// FALSE tells the caller that the key was not used; only an enabled, editable item takes the space
// bar.
BOOL CRuzaGridCheckItem::PushChar(UINT nChar) {
    if (nChar != VK_SPACE || !IsEnabled() || IsReadOnlyEdit()) return FALSE;
    Toggle();
    return TRUE;
}

// The clipped state comes from the last drawing; a label that fitted gives an empty tooltip.
CString CRuzaGridCheckItem::GetValueTooltip() { return IsTextClipped() ? m_strCheckLabel : CString(); }

// Child 1 is named by the label; without one, the base class gives the name.
HRESULT CRuzaGridCheckItem::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName != NULL && varChild.vt == VT_I4 && varChild.lVal == 1 && !m_strCheckLabel.IsEmpty()) {
        *pszName = RuzaAcc::AllocText(m_strCheckLabel);
        return S_OK;
    }
    return CRuzaGridItem::get_accName(varChild, pszName);
}

HRESULT CRuzaGridCheckItem::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole != NULL && varChild.vt == VT_I4 && varChild.lVal == 1) {
        ::VariantInit(pvarRole);
        return RuzaAcc::AnswerNumber(ROLE_SYSTEM_CHECKBUTTON, pvarRole);
    }
    return CRuzaGridItem::get_accRole(varChild, pvarRole);
}

HRESULT CRuzaGridCheckItem::get_accState(VARIANT varChild, VARIANT* pvarState) {
    const HRESULT hr = CRuzaGridItem::get_accState(varChild, pvarState);
    // The checked bit is added to the base class's answer, and only when that succeeded with a
    // number.
    if (hr == S_OK && varChild.vt == VT_I4 && varChild.lVal == 1 && IsChecked() && pvarState->vt == VT_I4)
        pvarState->lVal |= STATE_SYSTEM_CHECKED;
    return hr;
}

BOOL CRuzaGridCheckItem::ReadFromArchive(CArchive& ar, BOOL bSkip) {
    if (bSkip) {
        if (!CRuzaGridItem::ReadFromArchive(ar, TRUE)) return FALSE;
        // The label is read and dropped, so that the archive stands at the next record.
        CString strLabel;
        ar >> strLabel;
        return TRUE;
    }
    return ReadItemRecordAtomically(*this, [&] {
        if (!CRuzaGridItem::ReadFromArchive(ar, FALSE)) return FALSE;
        CString strLabel;
        ar >> strLabel;
        // A record of another kind's value is refused.
        if (GetValue().vt != VT_BOOL) return FALSE;
        // The label is taken over only after the type check, so a refused record does not change
        // it.
        m_strCheckLabel = strLabel;
        return TRUE;
    });
}

void CRuzaGridCheckItem::WriteToArchive(CArchive& ar) {
    CRuzaGridItem::WriteToArchive(ar);
    // The label is written even when empty, as reading expects a string here.
    ar << m_strCheckLabel;
}
