/*
 * A menu entry that shows or hides one button of a toolbar, puts a removed button back, resets the
 * toolbar or switches its rows. The entries find their toolbar through the class-wide
 * m_pWndToolBar, which has to be set before SetItem reads a button's visibility from it. Drawing
 * puts a check area before the ordinary menu item. A click changes the toolbar, and
 * AfterToolbarChange then lays it out again and refreshes the open menu.
 */
#include "ui/customize/RuzaCustomizeMenuButton.h"

#include "afx/controlbar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaBarGlobals.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaCustomizeMenuButton, CRuzaToolbarMenuButton)

CRuzaToolBar* CRuzaCustomizeMenuButton::m_pWndToolBar = NULL;

namespace {
// Returns NULL when there is no parent or it is not a popup menu bar, so callers must test the
// result.
CRuzaPopupMenuBar* EntryBar(CWnd* parent) {
    return parent != NULL ? DYNAMIC_DOWNCAST(CRuzaPopupMenuBar, parent) : NULL;
}
}  // namespace

CRuzaCustomizeMenuButton::CRuzaCustomizeMenuButton()
    : m_iIndex(-1), m_bShow(FALSE), m_bSeparator(FALSE), m_bExist(FALSE), m_bAddSpr(FALSE), m_bEnabled(TRUE),
      m_bBrothers(FALSE) {}

CRuzaCustomizeMenuButton::CRuzaCustomizeMenuButton(UINT command, HMENU menu, int image, LPCTSTR text,
                                                   BOOL userImage)
    : CRuzaToolbarMenuButton(command, menu, image, text, userImage), m_iIndex(-1), m_bShow(FALSE),
      m_bSeparator(FALSE), m_bExist(FALSE), m_bAddSpr(FALSE), m_bEnabled(TRUE), m_bBrothers(FALSE) {}

CRuzaToolBar* CRuzaCustomizeMenuButton::GetToolBar() {
    // A toolbar leaves the class-wide list when its window goes: an entry
    // never follows a pointer to a toolbar that has died since it was set.
    if (m_pWndToolBar != NULL && CRuzaToolBar::GetAllToolbars().Find(m_pWndToolBar) == NULL)
        m_pWndToolBar = NULL;
    return m_pWndToolBar;
}

void CRuzaCustomizeMenuButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarMenuButton::CopyFrom(src);
    // A source of another class has none of the fields below, so the values already held here
    // stay.
    if (!src.IsKindOf(RUNTIME_CLASS(CRuzaCustomizeMenuButton)))
        return;
    const auto& source = static_cast<const CRuzaCustomizeMenuButton&>(src);
    m_iIndex = source.m_iIndex;
    m_bShow = source.m_bShow;
    m_bSeparator = source.m_bSeparator;
    m_bExist = source.m_bExist;
    m_bAddSpr = source.m_bAddSpr;
    m_bEnabled = source.m_bEnabled;
    m_bBrothers = source.m_bBrothers;
}

// The disabled bit is dropped because the entry keeps its own state in m_bEnabled, and OnDraw sets
// the disabled style just while drawing.
void CRuzaCustomizeMenuButton::SetStyle(UINT style) {
    CRuzaToolbarMenuButton::SetStyle(style & ~TBBS_DISABLED);
}

// With exists set, index counts the toolbar's present buttons; otherwise it is a place in its
// original button list. OnClickMenuItem relies on this difference.
void CRuzaCustomizeMenuButton::SetItem(int index, BOOL exists, BOOL addSeparator) {
    m_iIndex = index;
    m_bExist = exists;
    m_bAddSpr = addSeparator;
    m_bShow = FALSE;
    CRuzaToolBar* bar = GetToolBar();
    if (IsResetEntry()) {
        // Reset is unavailable for a user-defined toolbar.
        m_bEnabled = bar == NULL || !bar->IsUserDefined();
        return;
    }
    if (!exists || m_bSeparator || bar == NULL)
        return;
    if (CRuzaToolbarButton* button = bar->GetButton(index))
        m_bShow = button->m_bVisible;
}

CSize CRuzaCustomizeMenuButton::OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) {
    if (m_bBrothers || (m_nID == kNoCommand && m_iIndex == -1))
        return CRuzaToolbarMenuButton::OnCalculateSize(pDC, defaultSize, horz);

    // An earlier call may have added the shortcut after a tab. It is cut off first, or
    // "Open\tCtrl+O" would gain a second shortcut at the next measuring.
    const int tab = m_strText.Find(_T('\t'));
    if (tab >= 0)
        m_strText = m_strText.Left(tab);
    if (m_strText.IsEmpty() && m_nID != 0 && m_nID != kNoCommand) {
        CString prompt;
        if (prompt.LoadString(m_nID)) {
            // The short name follows the newline in the prompt: "Open a file\nOpen" gives "Open".
            // A prompt without a newline leaves the text empty.
            const int newline = prompt.Find(_T('\n'));
            if (newline >= 0)
                m_strText = prompt.Mid(newline + 1);
        }
    }
    CRuzaPopupMenuBar* bar = EntryBar(m_pWndParent);
    // Commands from 0xF000 to 0xF1EF get no shortcut text.
    if (CRuzaAcceleratorManager::IsKeyboardManagerOn() && bar != NULL && (m_nID < 0xF000 || m_nID >= 0xF1F0)) {
        CString keys;
        if (GetAcceleratorText(keys) && !keys.IsEmpty())
            m_strText += _T("\t") + keys;
    }
    TEXTMETRIC metrics = {};
    pDC->GetTextMetrics(&metrics);
    const int margin = CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    const CSize menuButton = CRuzaToolBar::GetMenuButtonSize();
    // The width is an estimate from the average character width: 10 characters of 6, a menu button
    // 22 wide and a margin of 2 give 60 + 44 + 6 + 50 = 160.
    CSize size(m_strText.GetLength() * metrics.tmAveCharWidth + 2 * menuButton.cx + 3 * margin + 50,
               menuButton.cy + 2);
    if (bar == NULL)
        size.cy += margin;
    return size;
}

void CRuzaCustomizeMenuButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz,
                                      BOOL customizeMode, BOOL highlight, BOOL drawBorder, BOOL grayDisabled) {
    if (m_bBrothers || (m_nID == kNoCommand && m_iIndex == -1)) {
        CRuzaToolbarMenuButton::OnDraw(pDC, rect, images, horz, customizeMode, highlight, drawBorder, grayDisabled);
        return;
    }
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const int margin = look->GetMenuImageMargin();
    const CSize menuImage = CRuzaToolBar::GetMenuImageSize();
    CRect box = rect;
    box.bottom--;

    // The drawing calls work on this button's own style and image fields, so these are changed for
    // the time of drawing and restored at the end.
    const UINT savedStyle = m_nStyle;
    const int savedImage = m_iImage;
    const int savedUserImage = m_iUserImage;
    if (m_bEnabled) {
        m_nStyle = (m_bShow && highlight) ? TBBS_CHECKED : 0;
    } else {
        m_nStyle = TBBS_DISABLED;
        highlight = FALSE;
    }
    if (IsResetEntry()) {
        m_iImage = -1;
        m_iUserImage = -1;
    }
    if (highlight && m_bEnabled) {
        CRect fill = box;
        fill.left += 2;
        fill.right--;
        // Unless the whole item is highlighted, the fill starts after the check and image columns:
        // a margin of 2 and an image 16 wide move it by 10 + 32 = 42.
        if (!look->IsHighlightWholeMenuItem() && !IsResetEntry())
            fill.left += 5 * margin + 2 * menuImage.cx;
        CBrush* brush = NULL;
        look->OnFillHighlightedMenuItem(pDC, this, fill, brush);
    }
    CRect check = box;
    check.left = box.left + margin + 1;
    // With a margin of 2 and an image 16 wide, the check area is 16 + 2 + 2 = 20 wide, and the
    // menu item starts where it ends.
    check.right = check.left + menuImage.cx + margin + 2;
    check.bottom--;
    DrawCheckArea(pDC, check, highlight);

    // The checked style was meant for the highlight and the check area, so it is cleared before
    // the item itself is drawn.
    if (highlight && m_bEnabled && !IsResetEntry())
        m_nStyle = 0;
    CRect item = box;
    item.left = check.right;
    DrawMenuItem(pDC, item, images, customizeMode, highlight, grayDisabled);

    m_nStyle = savedStyle;
    m_iImage = savedImage;
    m_iUserImage = savedUserImage;
}

// Draws nothing for a hidden button. The checked style is set just around the frame, and the check
// mark is drawn with the caller's style.
void CRuzaCustomizeMenuButton::DrawCheckArea(CDC* pDC, CRect rect, BOOL highlight) {
    if (!m_bShow)
        return;
    rect.top++;
    rect.right--;
    rect.bottom--;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    if (!look->IsCheckedMenuImageUnframed()) {
        const UINT savedStyle = m_nStyle;
        m_nStyle |= TBBS_CHECKED;
        FillInterior(pDC, rect, FALSE, TRUE);
        // Framed as a menu item frames a checked image: pressed.
        look->OnDrawMenuImageRectBorder(pDC, this, rect, kButtonStatePushed);
        m_nStyle = savedStyle;
    }
    look->OnDrawMenuCheck(pDC, this, rect, highlight, FALSE);
}

void CRuzaCustomizeMenuButton::RedrawToolbar() {
    CRuzaToolBar* bar = GetToolBar();
    if (bar == NULL)
        return;
    CWnd* parent = bar->GetParent();
    // The parent is redrawn together with its frame, since a toolbar of a new size can uncover or
    // cover parts of it.
    if (parent != NULL && parent->GetSafeHwnd() != NULL)
        parent->RedrawWindow(NULL, NULL, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    bar->RedrawCustomizeButton();
}

// Hides the outermost popup while the toolbar is laid out and shows it again afterwards, with its
// shadows updated to the window's rectangle.
void CRuzaCustomizeMenuButton::AfterToolbarChange() {
    CRuzaToolBar* bar = GetToolBar();
    CRuzaPopupMenuBar* menuBar = EntryBar(m_pWndParent);
    CRuzaPopupMenu* top = menuBar != NULL ? menuBar->GetParentPopup() : NULL;
    // Entries can sit in a nested popup, so the loop climbs to the one that has no parent popup.
    while (top != NULL && top->GetParentPopupMenu() != NULL)
        top = top->GetParentPopupMenu();
    const BOOL topShown = top != NULL && top->GetSafeHwnd() != NULL && top->IsWindowVisible();
    if (topShown)
        top->ShowWindow(SW_HIDE);
    if (bar != NULL) {
        bar->AdjustLayout();
        bar->AdjustSizeImmediate(TRUE);
        RedrawToolbar();
    }
    if (menuBar != NULL && menuBar->GetSafeHwnd() != NULL)
        menuBar->Invalidate();
    // The window is tested again because the layout calls ran in between. SW_SHOWNOACTIVATE brings
    // the popup back without activating it.
    if (topShown && top->GetSafeHwnd() != NULL) {
        top->ShowWindow(SW_SHOWNOACTIVATE);
        CRect window;
        top->GetWindowRect(&window);
        CRuzaPopupMenu::UpdateAllShadows(&window);
    }
}

// Clicks that show, hide or put back a button return TRUE; the rows entry and an enabled reset
// entry return FALSE.
BOOL CRuzaCustomizeMenuButton::OnClickMenuItem() {
    if (!m_bEnabled)
        return TRUE;
    CRuzaPopupMenuBar* menuBar = EntryBar(m_pWndParent);
    if (menuBar != NULL && menuBar->GetSafeHwnd() != NULL) {
        menuBar->SetHotButton(this);
        menuBar->InvalidateButton(menuBar->ButtonToIndex(this));
    }
    CRuzaToolBar* bar = GetToolBar();
    if (m_bBrothers || (m_nID == kNoCommand && m_iIndex == -1)) {
        if (m_bBrothers && bar != NULL) {
            if (bar->IsOneRowWithSibling())
                bar->SetTwoRowsWithSibling();
            else
                bar->SetOneRowWithSibling();
        }
        return FALSE;
    }
    if (IsResetEntry()) {
        // Posted and not sent, so the toolbar handles the reset after this click has returned.
        if (bar != NULL && bar->GetSafeHwnd() != NULL)
            bar->PostMessage(VERUDAVODU_RESETRPROMPT, 0, 0);
        return FALSE;
    }
    if (bar == NULL)
        return TRUE;

    if (m_bExist) {
        CRuzaToolbarButton* button = bar->GetButton(m_iIndex);
        if (button == NULL)
            return TRUE;
        button->m_bVisible = !button->m_bVisible;
        // A separator right after the button shares its visibility, so hiding the button leaves no
        // stray separator behind.
        CRuzaToolbarButton* next = bar->GetButton(m_iIndex + 1);
        if (next != NULL && (next->m_nStyle & TBBS_SEPARATOR) != 0)
            next->m_bVisible = button->m_bVisible;
        m_bShow = button->m_bVisible;
        AfterToolbarChange();
        return TRUE;
    }

    // A button no longer on the toolbar: the initial list's button at the
    // index goes back.
    const CObList& initial = bar->GetOriginalButtons();
    if (m_iIndex < 0 || m_iIndex >= (int)initial.GetCount())
        return TRUE;
    POSITION pos = initial.FindIndex(m_iIndex);
    auto* original = pos != NULL ? static_cast<CRuzaToolbarButton*>(initial.GetAt(pos)) : NULL;
    if (original == NULL)
        return TRUE;
    // If the toolbar refuses the original index, for instance because it now has fewer buttons,
    // the button is inserted without a position.
    int inserted = bar->InsertButton(*original, m_iIndex);
    const BOOL atPosition = inserted >= 0;
    if (!atPosition)
        inserted = bar->InsertButton(*original);
    if (inserted < 0)
        return TRUE;
    // Inserting at a position moves later buttons up by one, so entries for existing buttons
    // follow: after an insert at 3, entries with 3 and 4 become 4 and 5. Entries for removed
    // buttons keep their index, which refers to the original list.
    if (atPosition && menuBar != NULL) {
        const CObList& entries = menuBar->GetAllButtons();
        for (POSITION at = entries.GetHeadPosition(); at != NULL;) {
            auto* entry = DYNAMIC_DOWNCAST(CRuzaCustomizeMenuButton, static_cast<CObject*>(entries.GetNext(at)));
            if (entry != NULL && entry != this && entry->m_bExist && !entry->IsResetEntry() &&
                entry->m_iIndex >= inserted)
                entry->m_iIndex++;
        }
    }
    // From here on the entry stands for a present button, so the next click hides it instead of
    // inserting another.
    m_iIndex = inserted;
    m_bExist = TRUE;
    m_bShow = TRUE;
    AfterToolbarChange();
    return TRUE;
}
