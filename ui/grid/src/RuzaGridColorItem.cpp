/*
 * Implements a grid cell that holds one colour, drawn as a square swatch followed by six hex
 * digits, and changed through a masked hex editor or a drop-down colour popup. The current colour
 * is kept both as a COLORREF and as the base item's variant, and SetColor writes the two together.
 * A reserved "none" value stands for the automatic colour, which gives the swatch its fill and,
 * during drawing only, the cell its label. The popup is tracked by a pointer paired with a window
 * guard, and the focus handlers ask for it through GetColorPopup to tell whether the cell is still
 * in use. The colours, labels and column count are saved after the base record.
 */
#include "ui/grid/RuzaGridColorItem.h"

#include "core/archive.h"
#include "ui/controls/ColorPopup.h"
#include "ui/controls/RuzaMaskEdit.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridRow.h"
#include "RuzaGridItemSnapshot.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_SERIAL(CRuzaGridColorItem, CRuzaGridItem, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kColorItemEditorId = 1;
// A list item (drop-down button), centred vertically.
constexpr DWORD kColorItemKindFlags = 0x21;
constexpr int kColorItemPaletteColumns = 5;
// All 32 bits set. RGB() leaves the top byte zero, so no colour built with it, white included, can
// be mistaken for "none"; in the variant the same value reads as -1.
constexpr COLORREF kColorItemNone = (COLORREF)-1;
// The swatch's frame and the hex text the editor takes.
constexpr COLORREF kColorItemSwatchFrame = RGB(0, 0, 0);
// Six positions, two per channel, as FormatItem writes them. Mask and template must keep the same
// length.
const TCHAR kColorItemHexMask[] = _T("AAAAAA");
const TCHAR kColorItemHexTemplate[] = _T("______");
const TCHAR kColorItemHexDigits[] = _T("01234567890ABCDEFabcdef");
constexpr DWORD kColorItemReadOnlyStyle = ES_READONLY;

}  // namespace

CRuzaGridColorItem::CRuzaGridColorItem()
    : m_clrCurrent(kColorItemNone),
      m_clrAutomatic(RGB(0, 0, 0)),
      m_bSystemColorDialog(FALSE),
      m_pColorPopup(NULL),
      m_nPaletteColumns(kColorItemPaletteColumns),
      m_bShowingAutomatic(FALSE) {
    VariantClear(&m_varItemValue);
    m_varItemValue.vt = VT_I4;
    m_varItemValue.lVal = (LONG)kColorItemNone;
    SetFlags(kColorItemKindFlags);
}

// An open popup must not keep pointing at the grid on behalf of a cell that is gone, so it is cut
// off here.
CRuzaGridColorItem::~CRuzaGridColorItem() { ClosePopup(); }

// ---------------------------------------------------------------- the value

void CRuzaGridColorItem::SetColor(COLORREF clr) {
    m_clrCurrent = clr;
    // Cleared before the type is overwritten, so that a string or object the variant may hold is
    // released rather than lost.
    VariantClear(&m_varItemValue);
    m_varItemValue.vt = VT_I4;
    m_varItemValue.lVal = (LONG)clr;
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid != NULL && pGrid->GetSafeHwnd() != NULL) {
        CRect rect = GetItemRect();
        rect.DeflateRect(0, 1);
        pGrid->InvalidateRect(rect, TRUE);
        pGrid->UpdateWindow();
    }
    SetTextStale(TRUE);
    // An open editor is brought into line too; otherwise OnUpdateValue would later read the old
    // digits back and undo the new colour.
    if (GetEditWnd() != NULL && GetEditWnd()->GetSafeHwnd() != NULL) GetEditWnd()->SetWindowText(GetLabel());
}

// The label decides whether the popup offers the automatic button: NULL is stored as empty, and
// OnClickButton leaves the button out for an empty label. The colour counts either way, since the
// swatch of a cell without a colour is filled with it.
void CRuzaGridColorItem::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF clrAutomatic) {
    m_strAutomaticLabel = lpszLabel != NULL ? lpszLabel : _T("");
    m_clrAutomatic = clrAutomatic;
    SetTextStale(TRUE);
}

void CRuzaGridColorItem::EnableOtherButton(LPCTSTR lpszLabel, BOOL bSystemDialog) {
    m_strOtherLabel = lpszLabel != NULL ? lpszLabel : _T("");
    m_bSystemColorDialog = bSystemDialog;
}

// The colours are copied, so the caller's array may go away. A popup already open keeps its
// palette; the new one is used at the next OnClickButton.
void CRuzaGridColorItem::SetPalette(const CArray<COLORREF, COLORREF>& colors, int nColumns) {
    m_arPalette.Copy(colors);
    m_nPaletteColumns = nColumns;
}

// The pointer alone proves nothing, because the popup's window can be destroyed without this cell
// clearing it. Go through here before using the popup: a dead window counts as no popup.
CColorPopup* CRuzaGridColorItem::GetColorPopup() const {
    return m_pColorPopup != NULL && m_popupGuard.GetLiveWindow() != NULL ? m_pColorPopup : NULL;
}

// Digits run red, green, blue, unlike the byte order inside a COLORREF: RGB(255, 128, 0) is
// 0x000080FF but gives "ff8000". Without a colour the text is empty, except while DrawValueText
// has the automatic label switched on.
CString CRuzaGridColorItem::FormatItem() {
    if (m_clrCurrent == kColorItemNone) return m_bShowingAutomatic ? m_strAutomaticLabel : CString();
    CString strText;
    strText.Format(_T("%02x%02x%02x"), GetRValue(m_clrCurrent), GetGValue(m_clrCurrent), GetBValue(m_clrCurrent));
    return strText;
}

BOOL CRuzaGridColorItem::OnUpdateValue() {
    CWnd* pEdit = GetEditWnd();
    if (pEdit == NULL || pEdit->GetSafeHwnd() == NULL) return TRUE;
    CString strText;
    pEdit->GetWindowText(strText);
    unsigned int nRed = 0, nGreen = 0, nBlue = 0;
    // Each field takes at most two hex digits, so "ff8000" gives 255, 128 and 0. Fewer than three
    // fields, as with "ff80" or an emptied editor, means no colour.
    const int nFields = std::swscanf(strText.GetString(), L"%2x%2x%2x", &nRed, &nGreen, &nBlue);
    const COLORREF clr = nFields == 3 ? RGB(nRed, nGreen, nBlue) : kColorItemNone;
    // Compared before SetColor, which overwrites m_clrCurrent and would make every edit look
    // unchanged.
    const BOOL bChanged = clr != m_clrCurrent;
    if (IsUpdateDataOnEndEdit()) SetColor(clr);
    if (bChanged) OnItemChanged();
    return TRUE;
}

// ---------------------------------------------------------------- drawing

CRect CRuzaGridColorItem::GetRect() const {
    // Leaves out the square at the left that the swatch takes: an item from 100 to 300 that is 20
    // high gives a rectangle from 120 to 300.
    CRect rect = GetItemRect();
    rect.left += rect.Height();
    return rect;
}

void CRuzaGridColorItem::DrawSwatch(CDC* pDC, const CRect& rectValue) {
    CRect rectSwatch(rectValue.left, rectValue.top, rectValue.left + rectValue.Height(), rectValue.bottom);
    // The frame ends up inside the square with one more pixel free at the left and top: a square
    // of 100..120 by 50..70 shrinks to 101..119 by 51..69, then to 102..119 by 52..69.
    rectSwatch.DeflateRect(1, 1);
    rectSwatch.top += 1;
    rectSwatch.left += 1;
    if (rectSwatch.IsRectEmpty()) return;
    pDC->FillSolidRect(rectSwatch, m_clrCurrent != kColorItemNone ? m_clrCurrent : m_clrAutomatic);
    pDC->Draw3dRect(rectSwatch, kColorItemSwatchFrame, kColorItemSwatchFrame);
}

void CRuzaGridColorItem::DrawValueText(CDC* pDC, const CRect& rectValue, BOOL print) {
    const BOOL bAutomatic = m_clrCurrent == kColorItemNone;
    if (bAutomatic) {
        // The flag makes FormatItem return the automatic label for this one drawing. The text is
        // marked stale before and after, so that neither the empty text is drawn nor the label
        // kept as the cell's text, which an editor would otherwise start with.
        m_bShowingAutomatic = TRUE;
        SetTextStale(TRUE);
    }
    CRect rectText = rectValue;
    rectText.left += rectValue.Height();
    if (print)
        CRuzaGridItem::OnPrintValue(pDC, rectText);
    else
        CRuzaGridItem::OnDrawValue(pDC, rectText);
    if (bAutomatic) {
        m_bShowingAutomatic = FALSE;
        SetTextStale(TRUE);
    }
}

void CRuzaGridColorItem::OnDrawValue(CDC* pDC, CRect rect) {
    DrawValueText(pDC, rect, FALSE);
    DrawSwatch(pDC, rect);
}

void CRuzaGridColorItem::OnPrintValue(CDC* pDC, CRect rect) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    DrawValueText(pDC, rect, TRUE);
    if (pGrid == NULL) return;
    // The printed item margins: printer pixels per screen pixel.
    const int dx = std::max(1, pGrid->GetPrintState().m_info.nScaleX);
    const int dy = std::max(1, pGrid->GetPrintState().m_info.nScaleY);
    CRect rectSwatch(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
    rectSwatch.DeflateRect(dx, dy);
    // Shrinking and then shifting by the same margin leaves two margins at the left and top and
    // none at the right and bottom: with a scale of 6, a square of 0..120 becomes 6..114, then
    // 12..120.
    rectSwatch.OffsetRect(dx, dy);
    rectSwatch.NormalizeRect();
    const CRect& rectPage = pGrid->GetPrintState().m_info.rectClip;
    CRect rectMeet;
    if (rectSwatch.IsRectEmpty() || !rectMeet.IntersectRect(rectSwatch, &rectPage)) return;
    // The caller clips to the page: a swatch cut at the page's edge goes on
    // at the next page's edge, not into either margin.
    pDC->FillSolidRect(rectSwatch, m_clrCurrent != kColorItemNone ? m_clrCurrent : m_clrAutomatic);
    CPen* pOldPen = SelectVertLinePen(pDC);
    pDC->MoveTo(rectSwatch.left, rectSwatch.top);
    pDC->LineTo(rectSwatch.right, rectSwatch.top);
    pDC->LineTo(rectSwatch.right, rectSwatch.bottom);
    pDC->LineTo(rectSwatch.left, rectSwatch.bottom);
    pDC->LineTo(rectSwatch.left, rectSwatch.top);
    pDC->SelectObject(pOldPen);
}

// ---------------------------------------------------------------- editing

void CRuzaGridColorItem::AdjustInPlaceEditRect(CRect& rectEdit, CRect& rectSpin) {
    rectSpin.SetRectEmpty();
    CRuzaGridCtrl* pGrid = GetOwnerList();
    rectEdit = GetItemRect();
    if (pGrid == NULL) return;
    rectEdit.right = std::max(rectEdit.left, std::min(rectEdit.right, (LONG)pGrid->GetListRect().right));
    rectEdit.DeflateRect(0, 2);
    // Starts the editor right of the swatch, allowing for the editor's own left margin: with a
    // height of 20 and a margin of 4 it moves 19 pixels. The height is taken afresh from the item,
    // as rectEdit has already been made lower.
    rectEdit.left += GetItemRect().Height() + 3 - pGrid->GetEditLeftMargin();
    // No alignment bit counts as centred.
    const DWORD dwAlign = GetFlags() & kVertAlignMask;
    if (dwAlign == kAlignVCenter || dwAlign == 0)
        rectEdit.top += pGrid->GetEditTopMargin();
    else if (dwAlign == kAlignBottom)
        rectEdit.top += 2 * pGrid->GetEditTopMargin();
    // The button's rectangle is brought up to date first, because the editor's right edge is set
    // one pixel short of it.
    AdjustButtonRect();
    rectEdit.right = GetDropButtonRect().left - 1;
}

BOOL CRuzaGridColorItem::OnEdit(LPPOINT) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return FALSE;
    SetEditWnd(NULL);
    CRect rectEdit, rectSpin;
    AdjustInPlaceEditRect(rectEdit, rectSpin);

    CRuzaMaskEdit* pEdit = new CRuzaMaskEdit;
    pEdit->EnableMask(kColorItemHexMask, kColorItemHexTemplate, _T(' '), NULL);
    pEdit->SetValidChars(kColorItemHexDigits);
    pEdit->SetPrompt(m_strAutomaticLabel, (COLORREF)-1, FALSE);
    DWORD dwStyle = WS_CHILD | WS_VISIBLE;
    // A disabled cell still opens its editor, but read-only, so its digits can be selected and not
    // changed.
    if (!IsEnabled()) dwStyle |= kColorItemReadOnlyStyle;
    if (!pEdit->Create(dwStyle, rectEdit, pGrid, kColorItemEditorId)) {
        delete pEdit;
        return FALSE;
    }
    SetEditWnd(pEdit);
    // FormatItem gives an empty text for a cell without a colour, leaving the automatic label to
    // serve as the prompt.
    pEdit->SetWindowText(FormatItem());
    pEdit->SetFont(pGrid->GetFont());
    pEdit->SetFocus();
    SetInPlaceEditing(TRUE);
    // Kept as the colour cell always did: no begin-edit notification.
    return TRUE;
}

void CRuzaGridColorItem::OnClickButton(CPoint) {
    CRuzaGridCtrl* pGrid = GetOwnerList();
    if (pGrid == NULL || pGrid->GetSafeHwnd() == NULL) return;
    // At most one popup belongs to the cell, so an earlier one is let go before the members are
    // set again.
    ClosePopup();
    SetDropped(TRUE);
    Redraw();

    CList<COLORREF, COLORREF> lstDocColors;
    CColorPopup* pPopup = new CColorPopup(m_arPalette, m_clrCurrent, NULL, NULL, NULL, lstDocColors,
                                          m_nPaletteColumns, -1, -1, m_clrAutomatic, (UINT)-1, NULL);
    CRuzaColorBar* pBar = pPopup->GetColorBar();
    pBar->SetOwnerGrid(pGrid);
    if (!m_strOtherLabel.IsEmpty()) pBar->EnableOtherButton(m_strOtherLabel, !m_bSystemColorDialog, TRUE);
    if (!m_strAutomaticLabel.IsEmpty()) pBar->EnableAutomaticButton(m_strAutomaticLabel, m_clrAutomatic, TRUE);

    CPoint pt(GetItemRect().left + 1, GetDropButtonRect().bottom + 1);
    pGrid->ClientToScreen(&pt);
    if (!pPopup->Create(pGrid, pt.x, pt.y, NULL, FALSE, TRUE)) {
        // A popup that failed to open is ours to delete, and the cell is
        // no longer dropped.
        delete pPopup;
        m_pColorPopup = NULL;
        m_popupGuard = CRuzaWindowGuard();
        SetDropped(FALSE);
        Redraw();
        return;
    }
    // Recorded only after Create has succeeded, and before the focus moves to the bar: that move
    // can call the focus handlers, which must already find the popup.
    m_pColorPopup = pPopup;
    m_popupGuard = CRuzaWindowGuard(pPopup);
    pBar->SetFont(pGrid->GetFont(), FALSE);
    pBar->SetFocus();
}

void CRuzaGridColorItem::ClosePopup() {
    // The pointer is fetched first and the members cleared next, so that focus changes caused by
    // hiding the window find no popup and a second call does nothing.
    CColorPopup* pPopup = GetColorPopup();
    m_pColorPopup = NULL;
    m_popupGuard = CRuzaWindowGuard();
    if (pPopup == NULL) return;
    // The popup may be answering a click of its own right now: it is cut
    // off from the grid and hidden at once, and closes when it is next
    // reached.
    pPopup->GetColorBar()->SetOwnerGrid(NULL);
    if (::GetCapture() == pPopup->GetColorBar()->GetSafeHwnd()) ::ReleaseCapture();
    pPopup->ShowWindow(SW_HIDE);
    pPopup->PostMessage(WM_CLOSE);
}

// FALSE means the focus stays within the cell's own popup; TRUE means it has really left, which
// includes a move to no window at all.
BOOL CRuzaGridColorItem::OnKillFocus(CWnd* pNewWnd) {
    CColorPopup* pPopup = GetColorPopup();
    if (pPopup == NULL) return TRUE;
    const HWND hNew = pNewWnd != NULL ? pNewWnd->GetSafeHwnd() : NULL;
    const HWND hPopup = pPopup->GetSafeHwnd();
    // The popup's colour bar takes the focus: that is the popup too.
    return !(hNew == hPopup || (hNew != NULL && ::IsChild(hPopup, hNew)));
}

// Stricter than OnKillFocus: while a popup is open the answer is FALSE wherever the focus goes.
BOOL CRuzaGridColorItem::OnEditKillFocus() { return GetColorPopup() == NULL; }

// ---------------------------------------------------------------- the record

BOOL CRuzaGridColorItem::ReadFromArchive(CArchive& ar, BOOL bSkip) {
    // The fields must be read in the order and widths WriteToArchive uses. They go into locals, so
    // skipping a record moves the archive past it without touching the item.
    auto readFields = [&](COLORREF& clrCurrent, COLORREF& clrAutomatic, CString& strAutomatic, LONG& bSystem,
                          CString& strOther, LONG& nColumns) {
        DWORD dw = 0;
        ar >> dw;
        clrCurrent = dw;
        ar >> dw;
        clrAutomatic = dw;
        ar >> strAutomatic;
        ar >> bSystem;
        ar >> strOther;
        ar >> nColumns;
    };
    COLORREF clrCurrent = kColorItemNone, clrAutomatic = 0;
    CString strAutomatic, strOther;
    LONG bSystem = 0, nColumns = 0;
    if (bSkip) {
        if (!CRuzaGridItem::ReadFromArchive(ar, TRUE)) return FALSE;
        readFields(clrCurrent, clrAutomatic, strAutomatic, bSystem, strOther, nColumns);
        return TRUE;
    }
    return ReadItemRecordAtomically(*this, [&] {
        if (!CRuzaGridItem::ReadFromArchive(ar, FALSE)) return FALSE;
        readFields(clrCurrent, clrAutomatic, strAutomatic, bSystem, strOther, nColumns);
        // A column count the popup's palette cannot be laid out with is refused.
        if (nColumns < 0 || nColumns > kMaxPaletteColumns) return FALSE;
        // Assigned only after the column count has passed, so a refused record leaves these
        // members as they were.
        m_clrCurrent = clrCurrent;
        m_clrAutomatic = clrAutomatic;
        m_strAutomaticLabel = strAutomatic;
        m_bSystemColorDialog = bSystem;
        m_strOtherLabel = strOther;
        m_nPaletteColumns = nColumns;
        SetTextStale(TRUE);
        return TRUE;
    });
}

void CRuzaGridColorItem::WriteToArchive(CArchive& ar) {
    CRuzaGridItem::WriteToArchive(ar);
    // The casts fix the width of each stored number; changing one, or the order, makes existing
    // records unreadable unless ReadFromArchive can tell the forms apart.
    ar << (DWORD)m_clrCurrent;
    ar << (DWORD)m_clrAutomatic;
    ar << m_strAutomaticLabel;
    ar << (LONG)m_bSystemColorDialog;
    ar << m_strOtherLabel;
    ar << (LONG)m_nPaletteColumns;
}
