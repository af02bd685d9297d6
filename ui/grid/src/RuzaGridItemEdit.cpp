// The grid item's in-place editors (edit, drop-down list, spin), the input
// the grid passes on to it, the tooltip of a cut-off value, the editor's
// colours, and the item as an accessible table cell.
#include "ui/grid/RuzaGridItem.h"

#include "afx/cmdtarget.h"
#include "afx/editctrl.h"
#include "afx/lbcombo.h"
#include "ui/controls/RuzaEdit.h"
#include "ui/controls/RuzaMaskEdit.h"
#include "ui/controls/RuzaSpinButtonCtrl.h"
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridMergedCells.h"
#include "ui/grid/RuzaGridRow.h"

namespace {

// The control id of every in-place editor window.
constexpr UINT kInplaceEditorId = 1;
// The begin-edit reason of a typed character.
constexpr DWORD kReasonTypedChar = 0x20000;
// Spin control style: child, visible, buddy integer, arrow keys, no
// thousands separator.
constexpr DWORD kSpinStyle = 0x500000A2;

// Value types that are typed into an editor as text.
BOOL IsTypedValue(VARTYPE vt) {
    // VT_EMPTY, VT_BOOL and VT_DATE, among others, fall to the default: OnSetCursor shows no
    // I-beam over them and PushChar does not type into them.
    switch (vt) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return TRUE;
    default:
        return FALSE;
    }
}

// The editor's text.
CString EditText(CWnd* pEdit) {
    CString strText;
    // A null pointer or a window without a handle reads as empty text, so callers can search for
    // the result without a test of their own.
    if (pEdit != NULL && pEdit->GetSafeHwnd() != NULL) pEdit->GetWindowText(strText);
    return strText;
}

}  // namespace

// ---------------------------------------------------------------- editing

BOOL CRuzaGridItem::OnEdit(LPPOINT) {
    // The windows are made in a fixed order: the edit first, because the drop-down list takes its
    // left edge from it and the spin control takes it as its buddy. FALSE means that no editor was
    // opened.
    if (!m_bEditable) return FALSE;
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return FALSE;
    // A read-only item turns down an edit begun by a typed character unless it has a list or
    // choices to pick from. Other reasons still open the editor, which is then created read-only.
    if (m_bReadOnlyEdit && (pGrid->m_dwBeginEditReason & kReasonTypedChar) && !(m_dwItemFlags & kHasList) &&
        m_lstChoices.IsEmpty())
        return FALSE;

    m_pEditWnd = NULL;
    // The owner hears of the edit and may delete this item with its row.
    const CRuzaWindowGuard guard = pGrid->GuardRowSet();
    OnBeginInplaceEdit();
    // The guard is a local object, so it can be asked even when this item is gone. Until it has
    // answered, no member may be touched.
    if (!guard.Survived()) return FALSE;

    CRect rectEdit, rectSpin;
    AdjustInPlaceEditRect(rectEdit, rectSpin);
    BOOL bDefaultFormat = FALSE;
    m_pEditWnd = CreateInPlaceEdit(rectEdit, bDefaultFormat);
    // Called before the NULL test, so the grid also hears of an editor that could not be made and
    // gets NULL as its window.
    pGrid->OnInplaceEditCreated(this, m_pEditWnd);
    if (m_pEditWnd == NULL) return FALSE;
    // CreateInPlaceEdit raises the flag once the window stands. While it is FALSE, the window
    // keeps the text it already has.
    if (bDefaultFormat) m_pEditWnd->SetWindowText(FormatItem());

    if (m_dwItemFlags & kHasList) {
        CRect rectCombo = m_rectItem;
        // CreateCombo takes the rectangle by value and sets the height itself, so the bottom edge
        // passed here has no effect.
        rectCombo.left = rectEdit.left - 4;
        m_pComboWnd = CreateCombo(pGrid, rectCombo);
        if (m_pComboWnd != NULL) {
            SetComboFont();
            // Only the list is seen: its bottom lies one pixel below the
            // item's bottom.
            CRect rectWindow;
            // The window's real height is known only after creation. With an item at 100 to 120
            // and a window 24 high, the top becomes 100 - (24 - 20) + 1 = 97 and the bottom 121.
            m_pComboWnd->GetWindowRect(rectWindow);
            m_pComboWnd->SetWindowPos(NULL, rectCombo.left,
                                      m_rectItem.top - (rectWindow.Height() - m_rectItem.Height()) + 1, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The two texts of a boolean go into m_lstChoices and not just into the window,
            // because OnDblClk and SelectChoiceByFirstLetter walk that list.
            if (m_varItemValue.vt == VT_BOOL) {
                m_lstChoices.AddTail(GetTrueText());
                m_lstChoices.AddTail(GetFalseText());
            }
            for (POSITION pos = m_lstChoices.GetHeadPosition(); pos != NULL;)
                m_pComboWnd->AddString(m_lstChoices.GetNext(pos));
        }
    }
    // The cast holds as long as CreateSpinControl makes a CRuzaSpinButtonCtrl; a control of an
    // unrelated class would break it.
    if (m_dwItemFlags & kHasSpin) m_pSpinWnd = static_cast<CRuzaSpinButtonCtrl*>(CreateSpinControl(rectSpin));

    SetEditFont();
    m_pEditWnd->SetFocus();
    // The begin-edit notification may have taken the edit right away.
    if (!m_bEditable) m_pEditWnd->HideCaret();
    // Raised last, when the windows stand. From here on OnSetCursor leaves the cursor alone.
    m_bEditing = TRUE;
    return TRUE;
}

// Picks the editor's class, then creates its window as a child of the grid. On success the new
// object passes to the caller, which keeps it in m_pEditWnd; on failure nothing stays allocated
// and bDefaultFormat is untouched.
CWnd* CRuzaGridItem::CreateInPlaceEdit(CRect rectEdit, BOOL& bDefaultFormat) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return NULL;
    // The grid is asked about an empty item before anything is allocated, and its FALSE ends the
    // edit. An item without a row is passed with row -1.
    if (m_varItemValue.vt == VT_EMPTY) {
        const int nRow = m_pOwnerRow != NULL ? m_pOwnerRow->m_nRowId : -1;
        if (!pGrid->PrepareEmptyItemForEdit(nRow, m_nColumn, this)) return NULL;
    }
    CWnd* pEdit = NULL;
    // One of the three settings is enough to choose the mask edit, but the mask itself needs both
    // m_strMask and m_strMaskTemplate. With just one of them, the editor runs without a mask.
    if (!m_strMask.IsEmpty() || !m_strMaskTemplate.IsEmpty() || !m_strAllowedChars.IsEmpty()) {
        CRuzaMaskEdit* pMaskEdit = new CRuzaMaskEdit;
        if (!m_strMask.IsEmpty() && !m_strMaskTemplate.IsEmpty())
            pMaskEdit->EnableMask(m_strMask, m_strMaskTemplate, _T(' '), NULL);
        if (!m_strAllowedChars.IsEmpty()) pMaskEdit->SetValidChars(m_strAllowedChars);
        // The window's text is the whole text, literals included, both ways.
        pMaskEdit->m_bReadEnteredOnly = FALSE;
        pMaskEdit->m_bWriteEnteredOnly = FALSE;
        pEdit = pMaskEdit;
    } else {
        pEdit = CreateEditObject();
    }
    if (pEdit == NULL) return NULL;

    DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_AUTOVSCROLL;
    if (m_dwItemFlags & kMultiLine) dwStyle |= ES_MULTILINE;
    // A multi-line edit control without ES_AUTOHSCROLL wraps its text at the right edge, so the
    // style is left out when the text needs several lines.
    if (!NeedsMultiLineEdit()) dwStyle |= ES_AUTOHSCROLL;
    // Read-only and not disabled: the text can still be selected and copied.
    if (!m_bIsEnabled || !m_bEditable || m_bReadOnlyEdit) dwStyle |= ES_READONLY;
    const int nAlign = GetColumnItemFlag();
    // The whole flag is compared, as the editor's contract says: a flag of 3
    // (both bits) leaves the text left-aligned.
    if (nAlign == CRuzaGridColumnsItem::kAlignRight) dwStyle |= ES_RIGHT;
    else if (nAlign == CRuzaGridColumnsItem::kAlignCenter) dwStyle |= ES_CENTER;

    if (!pEdit->Create(_T("EDIT"), NULL, dwStyle, rectEdit, pGrid, kInplaceEditorId)) {
        delete pEdit;
        return NULL;
    }
    if (m_bReadOnlyEdit) pEdit->SendMessage(EM_SETREADONLY, TRUE);
    bDefaultFormat = TRUE;
    return pEdit;
}

// Makes the object without a window; CreateInPlaceEdit creates the window and deletes the object
// if that fails.
CWnd* CRuzaGridItem::CreateEditObject() { return new CRuzaEdit; }

// The height of a combo box at creation includes its dropped list, hence m_nDropDownHeight. The
// width grows to the minimum if needed: 40 to 100 with a minimum of 90 becomes 40 to 130. Without
// WS_VISIBLE the window stays hidden until OnClickButton drops it.
CComboBox* CRuzaGridItem::CreateCombo(CWnd* pWndParent, CRect rect) {
    rect.right = std::max(rect.right, rect.left + m_nComboMinWidth);
    rect.bottom = rect.top + m_nDropDownHeight;
    CComboBox* pCombo = new CComboBox;
    if (!pCombo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, rect, pWndParent, kInplaceEditorId)) {
        delete pCombo;
        return NULL;
    }
    return pCombo;
}

// Needs m_pEditWnd to be set already, since that window becomes the buddy whose number the arrows
// change.
CSpinButtonCtrl* CRuzaGridItem::CreateSpinControl(CRect rectSpin) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return NULL;
    CRuzaSpinButtonCtrl* pSpin = new CRuzaSpinButtonCtrl;
    if (!pSpin->Create(kSpinStyle, rectSpin, pGrid, kInplaceEditorId)) {
        delete pSpin;
        return NULL;
    }
    pSpin->SetBuddy(m_pEditWnd);
    // Two zero limits count as no range, and the control keeps its own; -5 to 0 is set as given.
    if (m_nSpinMin != 0 || m_nSpinMax != 0) pSpin->SetRange32(m_nSpinMin, m_nSpinMax);
    return pSpin;
}

// Works from the item's rectangle inwards: list area, image, margins, button, spin control. The
// order matters, because the spin control takes its width from the right edge the earlier steps
// leave. Item 100 to 200, left margin 1, right margin 2, button width 16: the edit gets 102 to
// 183, the spin control 183 to 199.
void CRuzaGridItem::AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    rectSpin.SetRectEmpty();
    rectEdit = m_rectItem;
    if (pGrid == NULL) return;
    const CRect& rectList = pGrid->m_layout.GetListRect();
    // A merged item is edited over its whole area, cut above and below so that the editor stays
    // inside the list.
    if (m_pMergedCells != NULL) {
        rectEdit = GetMergedRect();
        rectEdit.top = std::max(rectEdit.top, rectList.top);
        rectEdit.bottom = std::min(rectEdit.bottom, rectList.bottom);
    }
    rectEdit.left = std::max(rectEdit.left, rectList.left);
    // The outer max keeps the width from going negative: with a list ending at 300 and an item at
    // 320 to 400, both edges become 320.
    rectEdit.right = std::max(rectEdit.left, std::min(rectEdit.right, rectList.right));

    rectEdit.DeflateRect(0, 2);
    if (m_nImageIndex >= 0 && pGrid->m_pImages != NULL) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(pGrid->m_pImages->GetSafeHandle(), &cx, &cy);
        rectEdit.left += cx;
    }
    // The shift and the edit's own margin add up to 3 pixels: a margin of 1 moves the window 2 to
    // the right. The right edge below follows the same sum.
    rectEdit.left += 3 - pGrid->m_nEditLeftMargin;

    // A single-line editor is pushed down by one top margin when centred or without a flag, by two
    // when bottom-aligned, and not at all otherwise. A multi-line one keeps its height.
    if (!(m_dwItemFlags & kMultiLine)) {
        const DWORD dwAlign = m_dwItemFlags & kVertAlignMask;
        if (dwAlign == kAlignVCenter || dwAlign == 0)
            rectEdit.top += pGrid->m_nEditTopMargin;
        else if (dwAlign == kAlignBottom)
            rectEdit.top += 2 * pGrid->m_nEditTopMargin;
    }

    if (HasButton()) {
        // The button's rectangle is brought up to date first, because the edit ends one pixel
        // before it.
        AdjustButtonRect();
        rectEdit.right = m_rectDropButton.left - 1;
    } else {
        rectEdit.right += pGrid->m_nEditRightMargin - 3;
    }

    if (m_dwItemFlags & kHasSpin) {
        rectSpin = m_rectItem;
        rectSpin.left = rectEdit.right - pGrid->m_nButtonWidth;
        rectSpin.right = rectEdit.right;
        // Together with the deflation, the top moves in by 2 and the bottom by 1: 100 to 120
        // becomes 102 to 119.
        rectSpin.top += 1;
        rectSpin.DeflateRect(0, 1);
        rectEdit.right = rectSpin.left;
    }
}

// ---------------------------------------------------------------- input

void CRuzaGridItem::OnClickButton(CPoint) {
    // The combo window exists only while an item with kHasList is edited; without it a click does
    // nothing. OnCloseCombo later undoes m_bDropped and the change of focus.
    if (m_pComboWnd == NULL || m_pComboWnd->GetSafeHwnd() == NULL) return;
    m_bDropped = TRUE;
    Redraw();
    // FindStringExact ignores case. Without a match it gives -1, which clears the selection.
    m_pComboWnd->SetCurSel(m_pComboWnd->FindStringExact(-1, EditText(m_pEditWnd)));
    m_pComboWnd->SetFocus();
    m_pComboWnd->ShowDropDown(TRUE);
}

// The formatted text is compared before and after the click, so OnItemChanged is called only when
// the shown text differs.
void CRuzaGridItem::DoClickButton(CPoint point) {
    const CString strBefore = FormatItem();
    CWaitCursor wait;
    OnClickButton(point);
    if (FormatItem() != strBefore) OnItemChanged();
}

void CRuzaGridItem::OnSelectCombo() {
    if (m_pComboWnd == NULL || m_pEditWnd == NULL) return;
    const int nSel = m_pComboWnd->GetCurSel();
    // Without a selection the index is -1, and both the text and the value stay as they are.
    if (nSel < 0) return;
    CString strText;
    m_pComboWnd->GetLBText(nSel, strText);
    m_pEditWnd->SetWindowText(strText);
    OnUpdateValue();
}

void CRuzaGridItem::OnCloseCombo() {
    // Lowered and redrawn before the test of the edit, so that the button comes up even when the
    // editor is already gone.
    m_bDropped = FALSE;
    Redraw();
    if (m_pEditWnd == NULL || m_pEditWnd->GetSafeHwnd() == NULL) return;
    m_pEditWnd->SetFocus();
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL) pGrid->SetInplaceEditSel(pGrid->GetInplaceEditSelFlags(this, CRuzaGridCtrl::kReasonSelectAll));
}

// The point comes in the grid's client coordinates and is mapped to those of the window that gets
// the message. A point outside the spin control goes to the edit, even when it lies outside the
// edit too.
BOOL CRuzaGridItem::OnClickValue(UINT uiMsg, CPoint point) {
    if (m_pEditWnd == NULL || m_pEditWnd->GetSafeHwnd() == NULL) return FALSE;
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return FALSE;
    if (m_pSpinWnd != NULL && m_pSpinWnd->GetSafeHwnd() != NULL) {
        CRect rectSpin;
        // GetWindowRect answers in screen coordinates, so the rectangle is brought into the grid's
        // before the test.
        m_pSpinWnd->GetWindowRect(rectSpin);
        pGrid->ScreenToClient(rectSpin);
        if (rectSpin.PtInRect(point)) {
            pGrid->MapWindowPoints(m_pSpinWnd, &point, 1);
            m_pSpinWnd->SendMessage(uiMsg, 0, MAKELPARAM(point.x, point.y));
            return TRUE;
        }
    }
    pGrid->MapWindowPoints(m_pEditWnd, &point, 1);
    m_pEditWnd->SendMessage(uiMsg, 0, MAKELPARAM(point.x, point.y));
    return TRUE;
}

// Steps to the option after the current one. The point is not used, which lets PushChar call this
// for the space key.
BOOL CRuzaGridItem::OnDblClk(CPoint) {
    if (m_pEditWnd == NULL || m_pEditWnd->GetSafeHwnd() == NULL) return FALSE;
    if (m_lstChoices.GetCount() <= 1) {
        if (!(m_dwItemFlags & kHasList)) return FALSE;
        // Behaves as a click on the button.
        const CString strBefore = GetLabel();
        CWaitCursor wait;
        OnClickButton(CPoint(-1, -1));
        if (FormatItem() != strBefore) OnItemChanged();
        return TRUE;
    }
    const CString strText = EditText(m_pEditWnd);
    POSITION pos = m_lstChoices.Find(strText);
    // Text that is not one of the options has no successor, so it is left alone.
    if (pos == NULL) return FALSE;
    m_lstChoices.GetNext(pos);
    // GetNext leaves NULL after the last option, and the step wraps: with A, B, C, a double-click
    // on C gives A.
    if (pos == NULL) pos = m_lstChoices.GetHeadPosition();
    m_pEditWnd->SetWindowText(m_lstChoices.GetAt(pos));
    OnUpdateValue();
    return TRUE;
}

// TRUE means that the key was dealt with and the edit goes on; FALSE means that the edit was ended
// here.
BOOL CRuzaGridItem::PushChar(UINT nChar) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (IsTypedValue(m_varItemValue.vt) && m_bIsEnabled && m_bEditable && !m_bReadOnlyEdit) {
        // Return must be caught before the code below, which would empty the editor and send it
        // the key as a character.
        if (nChar == VK_RETURN && pGrid != NULL && !pGrid->m_bEditOnEnter) {
            pGrid->SetInplaceEditSel(pGrid->GetInplaceEditSelFlags(this, 0x10));
            return TRUE;
        }
        if (m_pEditWnd != NULL && m_pEditWnd->GetSafeHwnd() != NULL) {
            // The character replaces the whole text, so the editor is emptied before it receives
            // WM_CHAR.
            m_pEditWnd->SetWindowText(_T(""));
            m_pEditWnd->SendMessage(WM_CHAR, (WPARAM)nChar);
        }
        return TRUE;
    }
    // This must come before OnEndEdit, because both ways of changing the choice write into the
    // open editor.
    if (!m_bEditable || m_bReadOnlyEdit) {
        if (nChar == VK_SPACE)
            OnDblClk(CPoint(-1, -1));
        else
            SelectChoiceByFirstLetter(nChar);
    }
    // Anything that was not typed into the editor ends the edit.
    OnEndEdit();
    // A capture held by another window is left alone. pGrid was fetched at the start, so no member
    // is read after the edit has ended.
    if (pGrid != NULL && pGrid->GetSafeHwnd() != NULL && ::GetCapture() == pGrid->GetSafeHwnd())
        pGrid->ReleaseMouseCapture();
    return FALSE;
}

// TRUE means that the I-beam was set; FALSE leaves the cursor to the caller.
BOOL CRuzaGridItem::OnSetCursor() const {
    if (m_bEditing) return FALSE;
    const CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || !pGrid->IsEditable() || !m_bEditable) return FALSE;
    const CRuzaGridItemID id(m_pOwnerRow->m_nRowId, m_nColumn);
    // On an item that is not selected, the I-beam appears only if the first click may already
    // start the edit.
    if (pGrid->GetCurSelItemID() != id && !pGrid->CanEditOnFirstClick()) return FALSE;
    if (!IsTypedValue(m_varItemValue.vt)) return FALSE;
    ::SetCursor(::LoadCursor(NULL, IDC_IBEAM));
    return TRUE;
}

void CRuzaGridItem::SelectChoiceByFirstLetter(UINT nChar) {
    // With Red, Green, Grey and Green as the current text, "g" picks Grey, and a second "g" passes
    // Red and comes back to Green.
    if (m_lstChoices.IsEmpty() || m_pEditWnd == NULL) return;
    const wint_t chUpper = ::towupper((wint_t)nChar);
    // The search starts after the current option and wraps, leaving the
    // current one out; without a current option it starts at the first.
    POSITION posCurrent = m_lstChoices.GetCount() >= 2 ? m_lstChoices.Find(EditText(m_pEditWnd)) : NULL;
    POSITION pos = posCurrent;
    if (pos != NULL) m_lstChoices.GetNext(pos);
    if (pos == NULL) pos = m_lstChoices.GetHeadPosition();
    // The walk wraps without end, so this count is what stops it. A single option is tested even
    // when it is the current one.
    const INT_PTR nTests = m_lstChoices.GetCount() - (posCurrent != NULL ? 1 : 0);
    for (INT_PTR i = 0; i < nTests; ++i) {
        const CString strOption = m_lstChoices.GetNext(pos);
        if (pos == NULL) pos = m_lstChoices.GetHeadPosition();
        if (!strOption.IsEmpty() && ::towupper((wint_t)strOption[0]) == chUpper) {
            m_pEditWnd->SetWindowText(strOption);
            OnUpdateValue();
            return;
        }
    }
}

// An empty string means no tooltip: the text was drawn in full.
CString CRuzaGridItem::GetValueTooltip() { return m_bTextClipped ? FormatItem() : CString(); }

// The grid's own background brush wins over the colours for locked items. The text colour is set
// even when NULL is returned, and (COLORREF)-1 stands for a colour not set.
HBRUSH CRuzaGridItem::OnCtlColor(CDC* pDC, UINT) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL) return NULL;
    const RUZA_GRID_COLOR_DATA& colors = pGrid->m_ColorData;
    if (colors.m_clrText != (COLORREF)-1) pDC->SetTextColor(colors.m_clrText);
    if (pGrid->m_brBackground.GetSafeHandle() != NULL) {
        if (colors.m_clrBackground != (COLORREF)-1) pDC->SetBkColor(colors.m_clrBackground);
        return (HBRUSH)pGrid->m_brBackground.GetSafeHandle();
    }
    const VARTYPE vt = m_varItemValue.vt;
    // Windows paints a read-only edit in the dialog colour by default; locked items keep the
    // window colour. The text background and the brush must match, or the text would stand in a
    // box of another colour.
    if ((IsTypedValue(vt) || vt == VT_BOOL) && (!m_bIsEnabled || !m_bEditable)) {
        pDC->SetBkColor(GetGlobalData().colorWindow);
        return GetGlobalData().hbrWindow;
    }
    return NULL;
}

// ---------------------------------------------------------------- accessibility

BOOL CRuzaGridItem::GetAccData(CWnd* pGrid, CRuzaAccessibilityData& data) {
    // Fills the record anew at each call, so the accessibility answers below follow the item's
    // present state.
    data.Clear();
    CRuzaGridItemID id(m_pOwnerRow != NULL ? m_pOwnerRow->m_nRowId : -1, m_nColumn);
    // A merged cell answers for its whole area, under the id of the main item. Id (2, 0) is read
    // out as "Row 3, Column 1".
    if (m_pMergedCells != NULL) id = m_pMergedCells->GetMainItemID();
    data.m_strAccName.Format(_T("Row %d, Column %d"), id.m_nRow + 1, id.m_nColumn + 1);
    data.m_strAccValue = FormatItem();
    data.m_nAccHit = 1;
    data.m_nAccRole = ROLE_SYSTEM_CELL;
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (m_bIsSelected) data.m_dwAccState |= STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    if (m_bReadOnlyEdit) data.m_dwAccState |= STATE_SYSTEM_READONLY;
    if (!m_bIsEnabled) data.m_dwAccState |= STATE_SYSTEM_UNAVAILABLE;
    data.m_rectAccLocation = m_pMergedCells != NULL ? GetMergedRect() : m_rectItem;
    // Without a grid window the rectangle stays in client coordinates; accLocation therefore asks
    // for the window first.
    if (pGrid != NULL && pGrid->GetSafeHwnd() != NULL) pGrid->ClientToScreen(data.m_rectAccLocation);
    return TRUE;
}

HRESULT CRuzaGridItem::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    // An item outside a row has no parent: NULL and S_FALSE.
    if (m_pOwnerRow == NULL) return S_FALSE;
    *ppdispParent = m_pOwnerRow->GetAccessible();
    return S_OK;
}

// The one child is the cell's content. Child id 0 means the cell itself, and id 1 the content.
HRESULT CRuzaGridItem::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    *pcountChildren = 1;
    return S_OK;
}

// The cell and its content share one name. By the COM rule the string belongs to the caller, who
// frees it.
HRESULT CRuzaGridItem::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == NULL) return E_INVALIDARG;
    *pszName = NULL;
    if (varChild.vt != VT_I4 || (varChild.lVal != 0 && varChild.lVal != 1)) return S_FALSE;
    GetAccData(GetOwnerList(), m_AccData);
    *pszName = RuzaAcc::AllocText(m_AccData.m_strAccName);
    return S_OK;
}

// Answers the formatted text for both ids, also when it is cut on the screen.
HRESULT CRuzaGridItem::get_accValue(VARIANT varChild, BSTR* pszValue) {
    if (pszValue == NULL) return E_INVALIDARG;
    *pszValue = NULL;
    if (varChild.vt != VT_I4 || (varChild.lVal != 0 && varChild.lVal != 1)) return S_FALSE;
    GetAccData(GetOwnerList(), m_AccData);
    *pszValue = RuzaAcc::AllocText(m_AccData.m_strAccValue);
    return S_OK;
}

HRESULT CRuzaGridItem::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL) return E_INVALIDARG;
    ::VariantInit(pvarRole);
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    // The two ids differ here: the cell has the cell role, its content that of a combo box or a
    // text.
    if (varChild.lVal == 0) {
        GetAccData(GetOwnerList(), m_AccData);
        return RuzaAcc::AnswerNumber(m_AccData.m_nAccRole, pvarRole);
    }
    if (varChild.lVal == 1)
        return RuzaAcc::AnswerNumber((m_dwItemFlags & kHasList) ? ROLE_SYSTEM_COMBOBOX : ROLE_SYSTEM_TEXT, pvarRole);
    return S_FALSE;
}

HRESULT CRuzaGridItem::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == NULL) return E_INVALIDARG;
    ::VariantInit(pvarState);
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    if (varChild.lVal != 0 && varChild.lVal != 1) return S_FALSE;
    GetAccData(GetOwnerList(), m_AccData);
    DWORD dwState = m_AccData.m_dwAccState;
    // The content of a disabled item is just unavailable. Otherwise it loses the two selection
    // bits: a selected cell's content stays focusable and focused.
    if (varChild.lVal == 1)
        dwState = !m_bIsEnabled ? (DWORD)STATE_SYSTEM_UNAVAILABLE
                                : dwState & ~(DWORD)(STATE_SYSTEM_SELECTED | STATE_SYSTEM_SELECTABLE);
    return RuzaAcc::AnswerNumber((LONG)dwState, pvarState);
}

// The child's number is not looked at: the cell's rectangle is the answer for the content too.
HRESULT CRuzaGridItem::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL) return E_INVALIDARG;
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (varChild.vt != VT_I4 || pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return S_FALSE;
    GetAccData(pGrid, m_AccData);
    const CRect& rect = m_AccData.m_rectAccLocation;
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

// A hit names child 1, the content, and not the cell. A miss leaves the variant empty.
HRESULT CRuzaGridItem::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    ::VariantInit(pvarChild);
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return S_FALSE;
    CPoint pt(xLeft, yTop);
    pGrid->ScreenToClient(&pt);
    if (HitTest(pt) == NULL) return S_FALSE;
    GetAccData(pGrid, m_AccData);
    pvarChild->vt = VT_I4;
    pvarChild->lVal = 1;
    return S_OK;
}
