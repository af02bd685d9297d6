/*
 * Lays out a row of buttons that switch the pages of a parent bar. m_TabButtons maps a button's
 * index to its page, and both clicks and check marks go through that map. Buttons that do not fit
 * are handed to the customise button's menu. Methods that need the parent bar check m_pParentBar,
 * which starts as NULL.
 */
#include "ui/panes/RuzaOutlookBarToolBar.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaBaseTabWnd.h"
#include "ui/panes/RuzaOutlookCustomizeButton.h"
#include "ui/panes/RuzaOutlookWnd.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/toolbars/CustomizeButton.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRuzaOutlookBarToolBar, CRuzaToolBar)

BEGIN_MESSAGE_MAP(CRuzaOutlookBarToolBar, CRuzaToolBar)
    ON_WM_SETCURSOR()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CRuzaOutlookBarToolBar::CRuzaOutlookBarToolBar() : m_pParentBar(NULL) {
    m_bLocked = TRUE;
    // The table size can be set only while the map is empty.
    m_TabButtons.InitHashTable(17);
}

int CRuzaOutlookBarToolBar::GetPageOfButton(int button) const {
    int page = -1;
    return m_TabButtons.Lookup(button, page) ? page : -1;
}

BOOL CRuzaOutlookBarToolBar::OnClick(CRuzaToolbarButton* button) {
    // The map is keyed by position, so the button's index is found first. FALSE means that the
    // button has no page or no parent bar is set; the frame is notified only if SetActiveTab
    // succeeds.
    int index = -1;
    for (int i = 0; i < GetCount(); ++i)
        if (GetButton(i) == button) index = i;
    const int page = GetPageOfButton(index);
    if (page < 0 || m_pParentBar == NULL) return FALSE;
    if (m_pParentBar->SetActiveTab(page)) {
        CFrameWnd* frame = m_pParentBar->GetParentFrame();
        if (frame != NULL) frame->SendMessage(RUZA_ONCHANGE_ACTIVE_TAB, (WPARAM)page, 0);
    }
    return TRUE;
}

void CRuzaOutlookBarToolBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {
    if (m_pParentBar == NULL) return;
    for (int i = 0; i < GetCount(); ++i) {
        const int page = GetPageOfButton(i);
        if (page < 0) continue;
        CRuzaToolbarButton* button = GetButton(i);
        // The check mark follows the active page rather than a command handler.
        UINT style = (button->m_nStyle | TBBS_CHECKBOX) & ~TBBS_INDETERMINATE;
        if (page == m_pParentBar->GetActiveTab())
            style |= TBBS_CHECKED;
        else
            style &= ~TBBS_CHECKED;
        // Repaints only buttons whose state changed, as command updates run often.
        if (style != button->m_nStyle) {
            button->m_nStyle = style;
            InvalidateRect(button->m_rect);
        }
    }
}

BOOL CRuzaOutlookBarToolBar::GetButtonToolTipText(CRuzaToolbarButton* button, CString& text) {
    if (button == NULL) return FALSE;
    text = button->m_strText;
    return TRUE;
}

void CRuzaOutlookBarToolBar::OnChangeVisualManager() {
    CRuzaToolBar::OnChangeVisualManager();
    if (m_pParentBar != NULL) {
        m_pParentBar->RecalcLayout();
        m_pParentBar->UpdateToolBar();
    }
}

void CRuzaOutlookBarToolBar::OnCustomizeMode(BOOL customize) {
    CRuzaToolBar::OnCustomizeMode(customize);
    // Disabling the window keeps mouse input from the page buttons during customising.
    EnableWindow(!customize);
}

void CRuzaOutlookBarToolBar::ReplaceChevron(CWnd* target) {
    // A second call changes nothing, because the button already has the wanted class.
    if (m_pCustomizeBtn == NULL || m_pCustomizeBtn->IsKindOf(RUNTIME_CLASS(CRuzaOutlookCustomizeButton))) return;
    POSITION pos = m_Buttons.Find(m_pCustomizeBtn);
    if (pos == NULL) return;
    auto* chevron = new CRuzaOutlookCustomizeButton;
    chevron->CopyFrom(*m_pCustomizeBtn);
    chevron->m_pWndParentToolbar = this;
    chevron->m_bIsEnd = TRUE;
    chevron->OpenBeside();
    chevron->SetMessageTarget(target);
    // The two options the generic chevron starts with are off here.
    chevron->m_bExtraSizeUsed = FALSE;
    chevron->m_bMenuRightAlign = FALSE;
    // The list gets the new button before the old one is deleted, so it never holds a dangling
    // pointer.
    m_Buttons.SetAt(pos, chevron);
    delete m_pCustomizeBtn;
    m_pCustomizeBtn = chevron;
}

void CRuzaOutlookBarToolBar::AdjustLocations() {
    if (GetSafeHwnd() == NULL) return;
    CRect client;
    GetClientRect(client);
    CSize image = m_sizeImageLocked;
    if (image.cx == 0 || image.cy == 0) image = CSize(16, 16);
    // With the 16 by 16 default a button is 26 by 30; a scale of 1.5 makes it 39 by 45.
    CSize button(image.cx + 10, image.cy + 14);
    const double scale = GetGlobalData().GetImageScale();
    if (scale != 1.0) button = CSize((int)(button.cx * scale + 0.5), (int)(button.cy * scale + 0.5));
    const int chevronWidth = std::max<int>(button.cx, CRuzaMenuGlyphImages::GetSize().cx + 10);
    const int pitch = std::max(1, button.cx - 2);
    const int n = GetCount() - (m_pCustomizeBtn != NULL ? 1 : 0);
    // The menu list is rebuilt on each layout; otherwise hidden buttons would pile up in it.
    if (m_pCustomizeBtn != NULL) m_pCustomizeBtn->m_lstInvisibleButtons.RemoveAll();
    // From the right: the chevron, then the page buttons overlapping by
    // two pixels; those that do not fit go to the chevron's menu.
    int x = client.right - chevronWidth + 2;
    // With client width 200, chevron 26 and pitch 24, (200 - 26 + 2) / 24 = 7 buttons fit, so 2 of
    // 9 are hidden.
    int hidden = std::max(0, n - (client.Width() - chevronWidth + 2) / pitch);
    for (int i = GetCount() - 1; i >= 0; --i) {
        CRuzaToolbarButton* item = GetButton(i);
        if (item == m_pCustomizeBtn) {
            item->m_rect = CRect(x, -1, x + chevronWidth, button.cy);
            x -= pitch;
            continue;
        }
        if (hidden > 0) {
            // The loop runs from the last button backwards, so adding at the head keeps the menu
            // in the row's order.
            if (m_pCustomizeBtn != NULL) m_pCustomizeBtn->m_lstInvisibleButtons.AddHead(item);
            // An empty rectangle contains no point, so a hidden button cannot be hit.
            item->m_rect.SetRectEmpty();
            --hidden;
            continue;
        }
        item->m_rect = CRect(x, -1, x + button.cx, button.cy);
        x -= pitch;
    }
    UpdateTooltips();
}

BOOL CRuzaOutlookBarToolBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (HitTest(cursor) >= 0) {
        ::SetCursor(GetGlobalData().GetHandCursor());
        return TRUE;
    }
    return CRuzaToolBar::OnSetCursor(wnd, hitTest, message);
}

// Leaving the rectangle untouched makes the client area cover the whole window.
void CRuzaOutlookBarToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}

// No non-client area remains to be painted.
void CRuzaOutlookBarToolBar::OnNcPaint() {}
