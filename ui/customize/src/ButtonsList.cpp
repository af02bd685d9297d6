/*
 * Shows toolbar buttons as a wrapping grid in an owner-drawn control with its own scroll bar,
 * where one can be selected by mouse, keys or code and, if enabled, dragged out. LayOut gives the
 * buttons unscrolled positions; drawing, hit tests and invalidation subtract m_iScrollOffset.
 * Selection changes go through SelectButton, which sends the parent a command message once the
 * window exists, while RemoveButtons clears the selection silently. The buttons and the image set
 * stay the caller's: call SetImages first, then AddButton, and RemoveButtons before deleting the
 * buttons.
 */
#include "ui/customize/ButtonsList.h"

#include "afx/oledatasource.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/toolbars/RuzaToolbarDropSource.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CButtonsList, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_VSCROLL()
    ON_WM_ENABLE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {
constexpr int kRowGap = 5;
constexpr int kColumnGap = 4;
constexpr UINT kScrollBarId = 1;
}  // namespace

CButtonsList::CButtonsList()
    : m_pImages(NULL), m_sizeButton(0, 0), m_bInited(FALSE), m_pSelButton(NULL), m_iScrollOffset(0),
      m_iScrollTotal(0), m_iScrollPage(0), m_bEnableDragFromList(FALSE) {}

CButtonsList::~CButtonsList() {
    // The buttons belong to the dialog; they only forget the list.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;)
        static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos))->OnChangeParentWnd(NULL);
}

int CButtonsList::ImageOf(const CRuzaToolbarButton* button) {
    return button->m_bUserButton ? button->m_iUserImage : button->m_iImage;
}

// The cell is the image plus 6 by 7 pixels: images of 16 by 15 give cells of 22 by 22. NULL keeps
// the old cell size. The list is emptied either way, so buttons are added afterwards.
void CButtonsList::SetImages(CRuzaToolBarImages* images) {
    m_pImages = images;
    if (images != NULL)
        m_sizeButton = CSize(images->GetImageSize().cx + 6, images->GetImageSize().cy + 7);
    RemoveButtons();
}

// The caller keeps ownership. The count tested for the layout includes the newcomer, so more than
// one means there is a button to continue from; the first one after RemoveButtons gets a full
// layout.
void CButtonsList::AddButton(CRuzaToolbarButton* button) {
    if (button == NULL)
        return;
    m_Buttons.AddTail(button);
    button->OnChangeParentWnd(this);
    // Appended to a list laid out already: only the newcomer is placed.
    LayOut(m_bInited && m_Buttons.GetCount() > 1);
    // A button's own control is only on show here, so it must not take input.
    if (HWND control = button->GetHwnd())
        ::EnableWindow(control, FALSE);
}

void CButtonsList::RemoveButtons() {
    // The selection goes with the buttons, unannounced: the parent keeps
    // the image it is about to choose.
    m_pSelButton = NULL;
    if (GetSafeHwnd() != NULL)
        Invalidate();
    while (!m_Buttons.IsEmpty())
        static_cast<CRuzaToolbarButton*>(m_Buttons.RemoveHead())->OnChangeParentWnd(NULL);
    m_iScrollOffset = 0;
    m_iScrollTotal = 0;
    m_iScrollPage = 0;
    if (m_wndScrollBar.GetSafeHwnd() != NULL) {
        m_wndScrollBar.ShowWindow(SW_HIDE);
        m_wndScrollBar.SetScrollRange(0, 0);
    }
}

// Lets the framework's scroll functions work on the child scroll bar for SB_VERT. The bar exists
// only after a layout has needed it, so the result can be NULL.
CScrollBar* CButtonsList::GetScrollBarCtrl(int bar) const {
    if (bar == SB_VERT && m_wndScrollBar.GetSafeHwnd() != NULL)
        return const_cast<CScrollBar*>(&m_wndScrollBar);
    return NULL;
}

void CButtonsList::RecalcLayout() { LayOut(FALSE); }

// Without a window or buttons this leaves m_bInited as it is, and DrawItem does the first layout
// when it paints. lastOnly needs at least two buttons, with the one before the last already
// placed.
void CButtonsList::LayOut(BOOL lastOnly) {
    if (GetSafeHwnd() == NULL || m_Buttons.IsEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    CRect work = client;
    // Room for the scroll bar is kept even while it is hidden, so its appearance does not change
    // where the rows wrap.
    work.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    work.DeflateRect(4, 5);

    // Buttons are placed unscrolled; drawing and hit tests shift them by
    // the scroll offset.
    int x = work.left;
    int y = work.top;
    CClientDC dc(this);
    int bottom = y;
    POSITION pos = m_Buttons.GetHeadPosition();
    if (lastOnly) {
        // The row goes on after the button before it.
        pos = m_Buttons.GetTailPosition();
        POSITION before = pos;
        m_Buttons.GetPrev(before);
        const CRect& previous = static_cast<CRuzaToolbarButton*>(m_Buttons.GetAt(before))->m_rect;
        x = previous.right + kColumnGap;
        y = previous.top;
        bottom = previous.bottom;
    }
    while (pos != NULL) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        CSize size = button->OnCalculateSize(&dc, m_sizeButton, TRUE);
        // A button that does not fit moves to the next row, or is cut to the row's width if it is
        // already first. With a client width of 120 and a 17-pixel scroll bar, work runs from 4 to
        // 98; buttons 22 wide go to 4, 30 and 56, and the fourth, which would end at 104, wraps.
        if (x + size.cx > work.right) {
            if (x == work.left) {
                size.cx = work.Width();
            } else {
                x = work.left;
                y += size.cy + kRowGap;
            }
        }
        const CRect rect(x, y, x + size.cx, y + m_sizeButton.cy);
        if (rect != button->m_rect) {
            button->m_rect = rect;
            button->OnMove();
        }
        bottom = rect.bottom;
        x += size.cx + kColumnGap;
    }

    // The top margin equals kRowGap, so the bottom of row n is n steps for buttons of cell height.
    // With cells 22 high the step is 27: a client height of 100 leaves 90, or 3 visible rows; 5
    // rows end at 135, and 135 / 27 = 5. The scroll range is then 27 * 2 = 54 pixels, while
    // m_iScrollPage counts rows.
    const int step = m_sizeButton.cy + kRowGap;
    const int visibleRows = step > 0 ? work.Height() / step : 0;
    const int totalRows = step > 0 ? bottom / step : 0;
    CRect barRect = client;
    barRect.DeflateRect(1, 1);
    barRect.left = barRect.right - ::GetSystemMetrics(SM_CXVSCROLL) - 1;
    if (totalRows > visibleRows) {
        if (m_wndScrollBar.GetSafeHwnd() == NULL)
            m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, barRect, this, kScrollBarId);
        m_wndScrollBar.ShowWindow(SW_SHOWNOACTIVATE);
        m_iScrollTotal = step * (totalRows - visibleRows);
        m_iScrollPage = visibleRows;
    } else {
        m_iScrollTotal = 0;
        if (m_wndScrollBar.GetSafeHwnd() != NULL)
            m_wndScrollBar.ShowWindow(SW_HIDE);
    }
    if (m_wndScrollBar.GetSafeHwnd() != NULL) {
        m_wndScrollBar.MoveWindow(&barRect);
        m_wndScrollBar.SetScrollRange(0, m_iScrollTotal);
    }
    // The range may have shrunk, and an offset beyond it would leave the list scrolled past its
    // end.
    m_iScrollOffset = std::clamp(m_iScrollOffset, 0, m_iScrollTotal);
    m_bInited = TRUE;
}

CRuzaToolbarButton* CButtonsList::HitTest(CPoint point) const {
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        CRect rect = button->m_rect;
        rect.OffsetRect(0, -m_iScrollOffset);
        if (rect.PtInRect(point))
            return button;
    }
    return NULL;
}

void CButtonsList::RedrawSelection() {
    if (m_pSelButton == NULL || GetSafeHwnd() == NULL)
        return;
    CRect rect = m_pSelButton->m_rect;
    rect.OffsetRect(0, -m_iScrollOffset);
    rect.InflateRect(2, 2);
    InvalidateRect(&rect);
    UpdateWindow();
}

// Moves the offset and the bar but does not repaint. TRUE means the clamped offset differs from
// the old one, and the caller then invalidates what it needs to.
BOOL CButtonsList::MoveScrollOffset(int offset) {
    offset = std::clamp(offset, 0, m_iScrollTotal);
    if (offset == m_iScrollOffset)
        return FALSE;
    m_iScrollOffset = offset;
    if (m_wndScrollBar.GetSafeHwnd() != NULL)
        m_wndScrollBar.SetScrollPos(m_iScrollOffset);
    return TRUE;
}

void CButtonsList::SetScrollOffset(int offset) {
    if (MoveScrollOffset(offset))
        Invalidate();
}

// A button partly in view does not scroll. In a list 100 high at offset 0, a button from 113 to
// 135 gives 0 + 35 + 5 = 40, which leaves kRowGap below it.
void CButtonsList::ScrollToShow(CRuzaToolbarButton* button) {
    CRect client;
    GetClientRect(&client);
    CRect rect = button->m_rect;
    rect.OffsetRect(0, -m_iScrollOffset);
    // A button wholly out of sight: the least scroll that shows it whole.
    if (rect.bottom <= client.top)
        SetScrollOffset(m_iScrollOffset - (client.top - rect.top) - kRowGap);
    else if (rect.top >= client.bottom)
        SetScrollOffset(m_iScrollOffset + (rect.bottom - client.bottom) + kRowGap);
}

// Without a window the choice is just stored. Selecting the same button again redraws it and sends
// nothing, but NULL is announced even if nothing was selected. The message is sent, not posted, so
// the parent's handler has run by the time this returns.
void CButtonsList::SelectButton(CRuzaToolbarButton* button) {
    if (GetSafeHwnd() == NULL) {
        m_pSelButton = button;
        return;
    }
    if (button != NULL && button == m_pSelButton) {
        RedrawSelection();
        return;
    }
    CRect client;
    GetClientRect(&client);
    for (CRuzaToolbarButton* changed : {m_pSelButton, button}) {
        if (changed == NULL)
            continue;
        CRect rect = changed->m_rect;
        rect.OffsetRect(0, -m_iScrollOffset);
        rect.InflateRect(2, 2);
        rect.IntersectRect(&rect, &client);
        InvalidateRect(&rect);
    }
    m_pSelButton = button;
    if (button != NULL)
        ScrollToShow(button);
    UpdateWindow();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), (LPARAM)GetSafeHwnd());
}

// A negative image clears the selection and counts as success. FALSE means no entry has the image,
// and the old selection stays.
BOOL CButtonsList::SelectButton(int image) {
    if (image < 0) {
        SelectButton((CRuzaToolbarButton*)NULL);
        return TRUE;
    }
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (ImageOf(button) == image) {
            SelectButton(button);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CButtonsList::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    return TRUE;
}

void CButtonsList::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    if (!m_bInited)
        RecalcLayout();
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CRect item = drawItem->rcItem;
    const BOOL enabled = IsWindowEnabled();
    if (m_pImages != NULL) {
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        // The derived images are rebuilt only when the face colour differs from the one in use.
        // The colour stays set in the image set, so the next paint skips this.
        if (m_pImages->GetTransparentColor() != face) {
            m_pImages->SetTransparentColor(face);
            m_pImages->CreateDerivedImages(0);
            m_pImages->CreateDerivedImages(1);
        }
        CRuzaImageDrawScope scope;
        if (m_pImages->BeginDraw(scope)) {
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
                auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
                CRect rect = button->m_rect;
                rect.OffsetRect(0, -m_iScrollOffset);
                // Rows are placed from top to bottom in list order, so the buttons after this one
                // cannot be visible either.
                if (rect.top >= item.bottom)
                    break;
                if (rect.bottom <= item.top)
                    continue;
                // The button is drawn as locked, and as disabled along with the list, only for
                // this call; style and lock are put back so that the caller's button does not
                // change.
                const UINT style = button->m_nStyle;
                const BOOL locked = button->m_bLocked;
                if (!enabled)
                    button->m_nStyle |= CRuzaToolbarButton::kStyleDisabled;
                button->m_bLocked = TRUE;
                button->OnDraw(dc, rect, m_pImages, TRUE, FALSE, enabled && button == m_pSelButton, TRUE, !enabled);
                button->m_nStyle = style;
                button->m_bLocked = locked;
                if (button == m_pSelButton && enabled) {
                    CRect focus = rect;
                    // The same 2 pixels are added wherever the selection is invalidated; a smaller
                    // area there would leave parts of this frame behind.
                    focus.InflateRect(2, 2);
                    dc->DrawFocusRect(&focus);
                }
            }
            m_pImages->EndDraw(scope);
        }
    }
    CRect border = item;
    border.InflateRect(1, 1);
    // A temporary button that only serves as the argument the border drawing asks for.
    CRuzaToolbarComboBoxButton plain;
    CRuzaVisualManager::GetInstance()->OnDrawComboBorder(dc, border, !enabled, TRUE, FALSE, &plain);
}

void CButtonsList::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    CRuzaToolbarButton* button = HitTest(point);
    if (button == NULL)
        return;
    SelectButton(button);
    if (!m_bEnableDragFromList)
        return;
    COleDataSource source;
    // The flag is set just while PrepareDrag runs, so that the button can tell a drag out of this
    // list.
    button->m_bDragFromCollection = TRUE;
    const BOOL prepared = button->PrepareDrag(source);
    button->m_bDragFromCollection = FALSE;
    if (prepared) {
        CRuzaToolbarDropSource& dropSource = CRuzaToolBar::GetDropSource();
        // The drop source is shared, so what an earlier drag left in it is reset first.
        dropSource.m_bDragStarted = FALSE;
        dropSource.ClearEscapePressed();
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, NULL, &dropSource);
    }
}

void CButtonsList::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    const int step = m_sizeButton.cy + kRowGap;
    int offset = m_iScrollOffset;
    switch (code) {
    case SB_LINEUP: offset -= step; break;
    case SB_LINEDOWN: offset += step; break;
    case SB_PAGEUP: offset -= step * m_iScrollPage; break;
    case SB_PAGEDOWN: offset += step * m_iScrollPage; break;
    // Rounds to the nearest whole row: with a step of 27, position 40 gives 53 / 27 = 1 and offset
    // 27, while 41 gives 54 / 27 = 2 and offset 54.
    case SB_THUMBPOSITION: offset = step > 0 ? ((int)pos + step / 2) / step * step : 0; break;
    case SB_TOP: offset = 0; break;
    case SB_BOTTOM: offset = m_iScrollTotal; break;
    // Thumb tracking ends here too, so the list moves when the thumb is released, not while it is
    // dragged.
    default: return;
    }
    if (!MoveScrollOffset(offset))
        return;
    CRect client;
    GetClientRect(&client);
    client.right -= ::GetSystemMetrics(SM_CXVSCROLL) + 2;
    client.DeflateRect(1, 1);
    InvalidateRect(&client);
}

void CButtonsList::OnEnable(BOOL enable) {
    CButton::OnEnable(enable);
    RedrawWindow();
}

void CButtonsList::OnSysColorChange() {
    if (m_pImages != NULL) {
        m_pImages->ResetScale();
        RedrawWindow();
    }
}

void CButtonsList::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    if (m_wndScrollBar.GetSafeHwnd() != NULL)
        m_wndScrollBar.SetScrollPos(0);
    // A new width can change where rows wrap, so the old offset means little; the list goes back
    // to the top and is laid out in full.
    m_iScrollOffset = 0;
    RecalcLayout();
}

HBRUSH CButtonsList::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CButton::OnCtlColor(dc, wnd, ctlColor);
    if (wnd == NULL)
        return brush;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        HWND control = button->GetHwnd();
        // The window asking for a brush may be the button's control or a child inside it, such as
        // the edit of a combo box.
        if (control != NULL && (control == wnd->GetSafeHwnd() || ::IsChild(control, wnd->GetSafeHwnd()))) {
            if (HBRUSH own = button->OnCtlColor(dc, ctlColor))
                return own;
        }
    }
    return brush;
}

void CButtonsList::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // GetHead and GetTail need a list that is not empty, so these keys stop here when there are no
    // buttons.
    if (m_Buttons.IsEmpty() && (key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_UP ||
                                key == VK_RIGHT || key == VK_DOWN))
        return;
    POSITION selected = m_pSelButton != NULL ? m_Buttons.Find(m_pSelButton) : NULL;
    switch (key) {
    case VK_HOME:
        SelectButton(static_cast<CRuzaToolbarButton*>(m_Buttons.GetHead()));
        return;
    case VK_END:
        SelectButton(static_cast<CRuzaToolbarButton*>(m_Buttons.GetTail()));
        return;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // With nothing selected, an arrow key in whichever direction starts at the first button.
        if (selected == NULL) {
            SelectButton(static_cast<CRuzaToolbarButton*>(m_Buttons.GetHead()));
            return;
        }
        POSITION pos = selected;
        if (key == VK_LEFT || key == VK_UP)
            m_Buttons.GetPrev(pos);
        else
            m_Buttons.GetNext(pos);
        // pos is NULL past either end, so the selection stays there and does not wrap. Up and Down
        // move by one button, like Left and Right, not by a row.
        if (pos != NULL)
            SelectButton(static_cast<CRuzaToolbarButton*>(m_Buttons.GetAt(pos)));
        return;
    }
    default:
        CButton::OnKeyDown(key, repeat, flags);
    }
}

UINT CButtonsList::OnGetDlgCode() {
    // Without this the dialog would use the arrow keys to move the focus between controls, and
    // OnKeyDown would not get them.
    return DLGC_WANTARROWS;
}
