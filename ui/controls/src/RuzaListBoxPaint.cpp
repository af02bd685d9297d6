// How the list box paints: the whole client area in one pass, each visible
// item with its fill, focus rectangle, check box, image, text with tab
// stops, caption line and pin, and the border through the visual manager.
#include "ui/controls/RuzaListBox.h"

#include "ui/controls/RuzaStatic.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/controls/RuzaPropertySheetSite.h"
#include "ui/foundation/RuzaDrawOnGlass.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

namespace {

// Item rectangles are narrowed by this much on the left and the right.
constexpr int kItemInset = 2;
// A piece of tabbed text is followed by at least this much room.
constexpr int kTabPieceGap = 5;
// A light fill (every channel above this) takes the light pin glyph.
constexpr int kLightChannel = 0xC0;
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
// item text as a character instead of an underline mark.
constexpr UINT kItemTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

// memDC is declared after dc, so it is destroyed first, while the paint DC it was built on still
// exists. Keep that order.
void CRuzaListBox::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(client);
    dc.IntersectClipRect(client);
    CRuzaMemDC memDC(dc, this);
    DoPaint(&memDC.GetDC());
}

// Draws the same picture as OnPaint into a DC supplied by the sender. Without PRF_CLIENT nothing
// is drawn.
LRESULT CRuzaListBox::OnPrintClient(CDC* pDC, UINT nFlags) {
    if (nFlags & PRF_CLIENT) DoPaint(pDC);
    return 0;
}

// TRUE tells Windows the background is dealt with, since DoPaint fills the whole client area
// itself. A list with a horizontal extent still gets the default erase.
BOOL CRuzaListBox::OnEraseBkgnd(CDC* pDC) {
    if (GetHorizontalExtent() > 0) return (BOOL)Default();
    return TRUE;
}

// The default border is drawn first and the visual manager's goes over it. That second step needs
// both a border style and one of the two flags.
void CRuzaListBox::OnNcPaint() {
    Default();
    const BOOL bordered = (GetExStyle() & WS_EX_CLIENTEDGE) || (GetStyle() & WS_BORDER);
    if (!bordered || (!m_bVisualManagerStyle && !m_bOnGlass)) return;
    CRuzaDrawOnGlass glass(m_bOnGlass);
    CRuzaVisualManager::GetInstance()->OnDrawControlNcBorder(this);
}

void CRuzaListBox::DoPaint(CDC* pDC) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    // The font is held as a bare handle and its owner may have deleted it. A handle that is no
    // longer a font is dropped, and the text below falls back to fontRegular.
    if (m_hFont != NULL && ::GetObjectType(m_hFont) != OBJ_FONT) {
        m_hFont = NULL;
        m_nTextHeight = -1;
    }
    CRect client;
    GetClientRect(client);
    COLORREF clrText;
    if (m_bVisualManagerStyle) {
        // The fill also returns the text colour, which items without a colour of their own use in
        // PaintItem.
        clrText = vm->OnFillListBox(pDC, this, client);
    } else {
        pDC->FillRect(client, &sys.brushWindow);
        clrText = sys.colorWindowText;
    }
    if (m_bBackstageMode && m_bPropertySheetNavigator) {
        // The active page's background image runs on under the page list.
        if (CRuzaPropertySheetSite* sheet = CRuzaPropertySheetSite::Of(GetParent()))
            sheet->DrawActivePageBackground(pDC, this);
        // The separator between the page list and the pages.
        CRuzaStatic line;
        line.SetBackstageMode();
        // A strip one pixel wide: with client.right at 200 it covers x = 197 only.
        vm->OnDrawStaticFrame(pDC, &line, CRect(client.right - 3, client.top, client.right - 2, client.bottom), FALSE);
    }
    const int top = GetTopIndex();
    const int count = GetCount();
    // An empty list leaves here with its background painted and before any DC state is changed, so
    // there is nothing to restore.
    if (top == LB_ERR || count <= 0) return;

    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->GetTextColor();
    CFont* oldFont = pDC->SelectObject(m_hFont != NULL ? CFont::FromHandle(m_hFont) : &sys.fontRegular);

    const DWORD style = GetStyle();
    CArray<int, int> selection;
    const int selCount = GetSelCount();
    // GetSelCount returns LB_ERR for a single-selection list, whose selection then comes from
    // GetCurSel. A multiple-selection list with nothing selected leaves the array empty. With
    // LBS_NOSEL the array may still hold an index, but PaintItem ignores it.
    if (selCount != LB_ERR && (style & LBS_NOSEL) == 0) {
        if (selCount > 0) {
            selection.SetSize(selCount);
            GetSelItems(selCount, selection.GetData());
        }
    } else if (GetCurSel() >= 0) {
        selection.Add(GetCurSel());
    }

    BOOL focusDrawn = FALSE;
    const int horzExtent = GetHorizontalExtent();
    const int horzPos = GetScrollPos(SB_HORZ);
    for (int i = top; i < count; ++i) {
        CRect rect;
        // The loop counts on items running downwards from the top index, so the first one that
        // starts at or below the bottom edge ends the pass.
        if (GetItemRect(i, rect) == LB_ERR || rect.top >= client.bottom) break;
        if (rect.bottom <= client.top) continue;
        // Widen first, then shift by the scroll position. An item at 0..200 with an extent of 500
        // and a position of 120 becomes 0..500, then -120..380, and -118..378 after the inset.
        if (horzExtent > rect.Width()) rect.right = rect.left + horzExtent;
        rect.OffsetRect(-horzPos, 0);
        rect.DeflateRect(kItemInset, 0);
        PaintItem(pDC, i, rect, clrText, selection, focusDrawn);
    }

    // The DC may belong to the sender of a print request, so its font, colour and mode are put
    // back.
    pDC->SelectObject(oldFont);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(oldMode);
}

// Works from back to front: the pin strip is cut off, then come the fill, the content, the
// fallback focus rectangle and the pin. bFocusDrawn is carried from item to item within one
// DoPaint pass.
void CRuzaListBox::PaintItem(CDC* pDC, int nIndex, CRect rect, COLORREF clrListText,
                             const CArray<int, int>& selection, BOOL& bFocusDrawn) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const DWORD style = GetStyle();
    const BOOL caption = IsCaptionItem(nIndex);
    const BOOL noSel = (style & LBS_NOSEL) != 0;
    const BOOL focus = ::GetFocus() == m_hWnd;

    CRect rectPin;
    if (m_bHasPins && !caption) {
        rectPin = rect;
        // From here on rect ends where the pin strip begins, so the fill, the text and the focus
        // rectangle stay clear of the pin.
        rectPin.left = rect.right - (vm->GetPinButtonSize(IsItemPinned(nIndex)).cx + kPinAreaExtra);
        rect.right = rectPin.left;
    }

    BOOL selected = FALSE;
    for (INT_PTR k = 0; k < selection.GetSize(); ++k) selected = selected || selection[k] == nIndex;
    // A selected item in a list without the focus is not highlighted. It still gets its fill
    // below, but no focus rectangle in the plain style.
    const BOOL highlighted = nIndex == m_nHotItem || (selected && focus);

    COLORREF clrItem = (COLORREF)-1;
    // While the mouse is over the pin, a hot item that is not selected stays unfilled, and DrawPin
    // highlights the pin strip instead.
    if (((highlighted && !m_bIsPinHighlighted) || selected) && !caption && !noSel) {
        if (m_bVisualManagerStyle) {
            clrItem = vm->OnFillListBoxItem(pDC, this, nIndex, rect, highlighted, selected);
        } else {
            pDC->FillRect(rect, &sys.brushHighlight);
            if (highlighted) {
                pDC->DrawFocusRect(rect);
                // DrawFocusRect works by XOR, so a second call on the same rectangle would wipe it
                // out. The flag keeps the fallback below from making that call.
                bFocusDrawn = TRUE;
            }
            clrItem = sys.colorHighlightText;
        }
    }
    const BOOL disabled = !IsWindowEnabled() || !IsItemEnabled(nIndex);
    // The disabled colour replaces whatever the fill chose. If clrItem is still -1 after this, the
    // list's own text colour is used.
    if (disabled) clrItem = vm->GetDisabledTextColor();
    pDC->SetTextColor(clrItem != (COLORREF)-1 ? clrItem : clrListText);
    OnDrawItemContent(pDC, rect, nIndex);

    // Without a selection to show where the keyboard is, the focus
    // rectangle goes on the first item drawn (the caret item of a
    // multiple-selection list).
    if (focus && !bFocusDrawn && !caption && !noSel) {
        const BOOL here = (style & LBS_MULTIPLESEL) ? nIndex == GetCurSel() : selection.GetSize() == 0;
        if (here) {
            pDC->DrawFocusRect(rect);
            bFocusDrawn = TRUE;
        }
    }
    // An empty rectPin means a caption or a list without pins.
    if (!rectPin.IsRectEmpty()) DrawPin(pDC, nIndex, rectPin, disabled);
}

void CRuzaListBox::DrawPin(CDC* pDC, int nIndex, const CRect& rectPin, BOOL bDisabled) {
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    // The pin is hot only when the mouse is on this item and over its pin, not just somewhere on
    // the item.
    const BOOL hot = nIndex == m_nHotItem && m_bIsPinHighlighted;
    COLORREF clrFill = (COLORREF)-1;
    if (hot) {
        if (m_bVisualManagerStyle)
            clrFill = vm->OnFillListBoxItem(pDC, this, nIndex, rectPin, TRUE, FALSE);
        else
            pDC->FillRect(rectPin, &GetGlobalData().brushHighlight);
    }
    // The test against -1 must stay, because that value has 0xFF in each channel and would pass as
    // light. The comparison is strict: channels of 0xE0 count as light, while a single channel of
    // 0xC0 does not.
    const BOOL light = clrFill != (COLORREF)-1 && GetRValue(clrFill) > kLightChannel &&
                       GetGValue(clrFill) > kLightChannel && GetBValue(clrFill) > kLightChannel;
    const BOOL pinned = IsItemPinned(nIndex);
    const CSize size = vm->GetPinButtonSize(pinned);
    const CPoint centre = rectPin.CenterPoint();
    // Centres the button in the strip: for a width of 16 in a strip at 100..120 the centre is 110
    // and the image runs from 102 to 118.
    const CRect rectImage(CPoint(centre.x - size.cx / 2, centre.y - size.cy / 2), size);
    vm->OnDrawPinButton(pDC, rectImage, pinned, !light, hot, FALSE, bDisabled);
}

// Centres the box in an area as wide as the box plus one margin. With rect.left 2, a box of 13 and
// a margin of 4, the area is 2..19 and the box 4..17. In a row lower than the box, the clamp keeps
// the box at the row's top edge and it overruns below.
CRect CRuzaListBox::GetCheckBoxRect(CRect rect) const {
    const CSize box = CRuzaVisualManager::GetInstance()->GetCheckRadioDefaultSize();
    const CRect area(rect.left, rect.top, rect.left + box.cx + GetMargin(), rect.bottom);
    return CRect(CPoint(area.left + std::max(0, (area.Width() - (int)box.cx) / 2),
                        area.top + std::max(0, (area.Height() - (int)box.cy) / 2)),
                 box);
}

CRect CRuzaListBox::GetItemTextRect(CRect rect, int nIndex) const {
    const int margin = GetMargin();
    if (IsCaptionItem(nIndex)) return rect;
    CRect rectText = rect;
    if (m_bHasCheckBoxes) rectText.left = GetCheckBoxRect(rect).right;
    if (m_hImageList != NULL && GetItemImageIndex(nIndex) >= 0) {
        // Makes room for the margin before the image, the image and a gap after it. With a margin
        // of 4, a 16 pixel image moves the text by 16 + 8 = 24, and a 32 pixel one by 32 + 10 =
        // 42.
        rectText.left += m_sizeImage.cx + std::max(2 * margin, (int)m_sizeImage.cx / 3);
        rectText.right -= 2 * margin;
    } else {
        rectText.DeflateRect(margin, 0);
    }
    return rectText;
}

void CRuzaListBox::OnDrawItemContent(CDC* pDC, CRect rect, int nIndex) {
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const int margin = GetMargin();
    const BOOL caption = IsCaptionItem(nIndex);
    const CRect rectText = GetItemTextRect(rect, nIndex);
    if (!caption) {
        if (m_bHasCheckBoxes) {
            const BOOL enabled = IsWindowEnabled() && IsItemEnabled(nIndex);
            vm->OnDrawCheckBoxEx(pDC, GetCheckBoxRect(rect), GetCheck(nIndex),
                                 m_bIsCheckHighlighted && nIndex == m_nHotItem, FALSE, enabled);
        }
        const int image = GetItemImageIndex(nIndex);
        if (m_hImageList != NULL && image >= 0) {
            // Must be the same left edge that GetItemTextRect starts from, or the text would run
            // into the image.
            const int left = m_bHasCheckBoxes ? GetCheckBoxRect(rect).right : rect.left;
            const CPoint at(left + margin, rect.top + std::max(0, (rect.Height() - (int)m_sizeImage.cy) / 2));
            ImageList_Draw(m_hImageList, image, pDC->GetSafeHdc(), at.x, at.y, ILD_TRANSPARENT);
        }
    }

    CFont* oldFont = caption ? pDC->SelectObject(&sys.fontLarge) : nullptr;
    CString text;
    GetText(nIndex, text);
    // The item's left edge, not that of the text, is passed as the origin for tab stops. The
    // height returned places the caption line.
    const int height = DrawItemText(pDC, rect.left, rectText, nIndex, text, kItemTextFormat);
    if (caption) DrawCaptionLine(pDC, rectText, height);
    if (oldFont != nullptr) pDC->SelectObject(oldFont);
}

void CRuzaListBox::DrawCaptionLine(CDC* pDC, const CRect& rectText, int nTextHeight) {
    const int margin = GetMargin();
    // The text is centred vertically, so half its height below the centre is its lower edge: in a
    // row 0..30 with text 16 high, y is 15 + 8 = 23.
    const int y = rectText.CenterPoint().y + nTextHeight / 2;
    const CRect line(rectText.left, y, rectText.right - (margin + 1), y + 1);
    CRuzaSystemData& sys = GetGlobalData();
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    if (!sys.IsHighContrast() && vm->IsStaticFrameThemed()) {
        CRuzaStatic frame;
        if (m_bBackstageMode) frame.SetBackstageMode();
        vm->OnDrawStaticFrame(pDC, &frame, line, TRUE);
        return;
    }
    CPen pen(PS_SOLID, 1, sys.colorButtonShadow);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(line.left, y);
    pDC->LineTo(line.right, y);
    // The old pen goes back before pen is destroyed, since a GDI object must not be deleted while
    // selected into a DC.
    pDC->SelectObject(oldPen);
}

// Draws the text piece by piece between tabs and returns the greatest height. Empty text still
// goes through the loop once.
int CRuzaListBox::DrawItemText(CDC* pDC, int xOrigin, CRect rect, int nIndex, const CString& text, UINT nFormat) {
    if ((GetStyle() & LBS_USETABSTOPS) == 0) return pDC->DrawText(text, rect, nFormat);
    int height = 0;
    int x = rect.left;
    int tabs = 0;
    int start = 0;
    for (;;) {
        const int tab = text.Find(L'\t', start);
        const CString piece = tab < 0 ? text.Mid(start) : text.Mid(start, tab - start);
        CRect rectPiece = rect;
        rectPiece.left = x;
        height = std::max(height, pDC->DrawText(piece, rectPiece, nFormat));
        if (tab < 0) break;
        ++tabs;
        int tabPos;
        // A single stop repeats at even spacing, while several are taken one by one as positions.
        // Past the last of them tabPos falls back to the left edge, so the piece simply follows
        // the one before.
        if (m_arTabStops.GetSize() == 1)
            tabPos = rect.left + tabs * TabStopToPixels((int)m_arTabStops[0]);
        else if (tabs <= m_arTabStops.GetSize())
            tabPos = TabStopToPixels((int)m_arTabStops[tabs - 1]);
        else
            tabPos = rect.left;
        // The next piece starts at its stop unless the previous one reaches too far. With x at 6,
        // the first of several stops at 40 pixels and xOrigin 2, a piece 20 wide gives max(31, 42)
        // = 42, and one 50 wide gives max(61, 42) = 61.
        x = std::max(x + (int)pDC->GetTextExtent(piece).cx + kTabPieceGap, tabPos + xOrigin);
        start = tab + 1;
    }
    return height;
}

int CRuzaListBox::TabStopToPixels(int nDialogUnits) {
    CWnd* parent = GetParent();
    RECT rect{0, 0, nDialogUnits, nDialogUnits};
    if (parent != NULL && ::MapDialogRect(parent->GetSafeHwnd(), &rect)) return rect.right;
    // MapDialogRect fails when the parent is not a dialog. A horizontal dialog unit is a quarter
    // of the base width, so 40 units at a base of 8 make 80 pixels.
    return ::MulDiv(nDialogUnits, LOWORD(::GetDialogBaseUnits()), 4);
}
