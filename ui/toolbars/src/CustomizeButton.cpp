/*
 * Sizes, paints and runs the toolbar button that opens a popup holding the bar's hidden buttons
 * and a customize entry. OnChangeParentWnd stores the owning toolbar, which stays NULL for any
 * other parent, so the methods test it before use. CreatePopupMenu builds the popup from
 * m_lstInvisibleButtons and notes in m_itemButtons which button an item came from. InvokeCommand
 * reads those pairs to turn a picked item back into its button, so it works just for items of the
 * popup built last.
 */
#include "ui/toolbars/CustomizeButton.h"

#include "afx/afx.h"
#include "res/ruza_bars.h"
#include "res/ruza_customize_art.h"
#include "ui/toolbars/RuzaCustomizeLinks.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_SERIAL(CCustomizeButton, CRuzaToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

CCustomizeButton::CCustomizeButton()
    : m_iCustomizeCmdId(0),
      m_pWndParentToolbar(NULL),
      m_bZeroSize(FALSE),
      m_bDefaultDraw(TRUE),
      m_sizeExtra(0, 0),
      m_bExtraSizeUsed(TRUE),
      m_bOnRebar(FALSE),
      m_bMenuRightAlign(TRUE),
      m_bIsEnd(FALSE) {
}

// An id of 0 or less switches the customize part off: OnDraw paints no arrow and CreatePopupMenu
// adds no customize entry.
CCustomizeButton::CCustomizeButton(int customizeCmd, const CString& customizeText) : CCustomizeButton() {
    m_iCustomizeCmdId = customizeCmd;
    m_strCustomizeText = customizeText;
}

// The toolbar pointer, the rebar flag and the extra size are not copied here, as they depend on
// where the button sits; OnChangeParentWnd sets them for the copy. A source of another class
// leaves this class's own fields as they were.
void CCustomizeButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarMenuButton::CopyFrom(src);
    if (!src.IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
        return;
    const auto* other = static_cast<const CCustomizeButton*>(&src);
    m_iCustomizeCmdId = other->m_iCustomizeCmdId;
    m_strCustomizeText = other->m_strCustomizeText;
    m_bZeroSize = other->m_bZeroSize;
    m_bExtraSizeUsed = other->m_bExtraSizeUsed;
    m_bMenuRightAlign = other->m_bMenuRightAlign;
    m_bIsEnd = other->m_bIsEnd;
}

void CCustomizeButton::OnChangeParentWnd(CWnd* pWndParent) {
    CRuzaToolbarMenuButton::OnChangeParentWnd(pWndParent);
    m_pWndParentToolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, pWndParent);
    m_bText = FALSE;
    m_bZeroSize = FALSE;
    // A rebar holds the toolbar as its child, so the test is on the parent's parent, and that is
    // asked for only when the parent has a window.
    CWnd* outer = pWndParent != NULL && pWndParent->GetSafeHwnd() != NULL ? pWndParent->GetParent() : NULL;
    m_bOnRebar = outer != NULL && outer->IsKindOf(RUNTIME_CLASS(CReBar));
    UpdateSizeExtra();
}

// Measures the gap between the button and the edge of the bar's window, across the bar's
// direction. With a horizontal bar whose window ends at 130 and a button ending at 127, the result
// is (0, 3). On an early return the former m_sizeExtra stays.
void CCustomizeButton::UpdateSizeExtra() {
    CRuzaToolBar* bar = m_pWndParentToolbar;
    if (bar == NULL || bar->GetSafeHwnd() == NULL || !m_bIsEnd || m_bOnRebar || m_rect.IsRectEmpty())
        return;
    CRect window;
    bar->GetWindowRect(window);
    // m_rect is in client coordinates and the window rectangle in screen ones, so the button is
    // converted before the two are subtracted.
    CRect button = m_rect;
    bar->ClientToScreen(button);
    m_sizeExtra = bar->IsHorizontal() ? CSize(0, window.bottom - button.bottom) : CSize(window.right - button.right, 0);
}

// The glyph and two margins set the length along the bar; the other side comes from defaultSize. A
// glyph 9 wide with a margin of 2 and large icons gives 9 * 2 + 2 * 2 = 22 on a horizontal bar. A
// floating bar gives the button no room.
CSize CCustomizeButton::OnCalculateSize(CDC*, const CSize& defaultSize, BOOL horz) {
    if (m_bZeroSize)
        return CSize(0, 0);
    // Loaded on first need and ahead of the docking test, so the button of a floating bar has its
    // text too.
    if (m_strText.IsEmpty()) {
        CRuzaLocalResource local;
        m_strText.LoadString(IDS_RUZA_TOOLBAR_OPTIONS);
    }
    if (m_pWndParentToolbar != NULL && m_pWndParentToolbar->GetSafeHwnd() != NULL &&
        !m_pWndParentToolbar->IsDocked())
        return CSize(0, 0);
    const int margin = CRuzaVisualManager::GetInstance()->GetToolbarCustomizeButtonMargin();
    const int factor = CRuzaToolBar::IsLargeIcons() ? 2 : 1;
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    if (horz)
        return CSize(glyph.cx * factor + 2 * margin, defaultSize.cy);
    return CSize(defaultSize.cx, glyph.cy * factor + 2 * margin);
}

void CCustomizeButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL horz, BOOL customizeMode,
                              BOOL highlight, BOOL, BOOL) {
    if (m_pWndParent != NULL && m_pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)))
        return;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const int state = look->GetToolbarCustomizeGlyphState(this, customizeMode);
    const BOOL open = IsDroppedDown();
    // Set again on every paint, because the test after the fill may have cleared it the last time.
    m_bDefaultDraw = TRUE;
    FillInterior(pDC, rect, highlight || open);
    // A look whose fill painted the arrow and chevron leaves none to draw.
    if (!m_bDisableFill && look->IsToolbarCustomizeGlyphsFilled(this))
        m_bDefaultDraw = FALSE;

    const int margin = look->GetToolbarCustomizeButtonMargin();
    CSize glyph = CRuzaMenuGlyphImages::GetSize();
    if (CRuzaToolBar::IsLargeIcons())
        glyph = CSize(glyph.cx * 2, glyph.cy * 2);
    // An open menu counts as pushed, so the button keeps the shifted glyphs and the pushed border
    // while its popup is up.
    const BOOL pushed = (m_nStyle & (kStyleChecked | kStylePressed)) != 0 || open;
    const CPoint shift = pushed && look->IsOffsetPressedButton() ? CPoint(1, 1) : CPoint(0, 0);
    // The arrow takes the bottom end of a horizontal bar's button and the left end of a vertical
    // one's; the chevron below takes the opposite end, so both can show. With a rect from 0 to 24,
    // a glyph 6 high and a margin of 2, the arrow starts at 24 - 6 - 4 = 14 and the chevron ends
    // at 10.
    if (m_bDefaultDraw && m_iCustomizeCmdId > 0) {
        CRect arrow = rect;
        if (horz)
            arrow.top = rect.bottom - glyph.cy - 2 * margin;
        else
            arrow.right = rect.left + glyph.cx + 2 * margin;
        arrow.OffsetRect(shift);
        CRuzaMenuGlyphImages::DrawCentered(pDC, horz ? 0 : 9, arrow, state, glyph);
    }
    if (m_bDefaultDraw && !m_lstInvisibleButtons.IsEmpty()) {
        CRect chevron = rect;
        if (horz)
            chevron.bottom = rect.top + glyph.cy + 2 * margin;
        else
            chevron.left = rect.right - glyph.cx - 2 * margin;
        chevron.OffsetRect(shift);
        CRuzaMenuGlyphImages::DrawCentered(pDC, horz ? 11 : 8, chevron, state, glyph);
    }
    if (customizeMode)
        return;
    if (pushed)
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStatePushed);
    else if (highlight && (m_nStyle & (kStyleDisabled | kStyleChecked | kStyleIndeterminate)) == 0)
        look->OnDrawButtonBorder(pDC, this, rect, kButtonStateHot);
}

void CCustomizeButton::OnCancelMode() {
    CRuzaToolbarMenuButton::OnCancelMode();
    if (GetSizeExtra() != CSize(0, 0) && m_pWndParentToolbar != NULL && m_pWndParentToolbar->GetSafeHwnd() != NULL)
        m_pWndParentToolbar->InvalidateButton(m_pWndParentToolbar->ButtonToIndex(this));
}

namespace {
// The part after the first '\n' of the command's string, cut again at a
// following '\n'; empty when there is none.
CString ChevronCommandText(UINT id) {
    // A string "Open a document\nOpen\nMore" yields "Open". An id without a string and a string
    // without a line break both yield an empty text.
    CString full;
    if (!full.LoadString(id))
        return CString();
    const int first = full.Find(_T('\n'));
    if (first < 0)
        return CString();
    CString text = full.Mid(first + 1);
    const int next = text.Find(_T('\n'));
    return next >= 0 ? text.Left(next) : text;
}

// The title is trimmed first, so one of blanks alone also gets the untitled text.
CString BarTitle(CRuzaToolBar* bar) {
    CString title;
    bar->GetWindowText(title);
    title.Trim();
    if (title.IsEmpty()) {
        CRuzaLocalResource local;
        title.LoadString(IDS_RUZA_UNTITLED);
    }
    return title;
}
}  // namespace

// The pairs are dropped before the customize test, so even a call that returns NULL leaves no
// items of an earlier popup for InvokeCommand to match.
CRuzaPopupMenu* CCustomizeButton::CreatePopupMenu() {
    m_itemButtons.clear();
    if (CRuzaToolBar::IsCustomizeMode() || CRuzaToolbarButton::m_bAltCustomizing)
        return NULL;
    auto* popup = new CRuzaPopupMenu;
    CRuzaToolBar* bar = m_pWndParentToolbar;
    const BOOL rtl = bar != NULL && bar->GetSafeHwnd() != NULL && (bar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (bar != NULL && bar->IsLocked())
        popup->GetMenuBar()->m_pRelatedToolbar = bar;
    popup->SetRightAlign(m_bMenuRightAlign && !rtl);

    BOOL inserted = FALSE;
    // Separators are kept only between items: hidden entries separator, A, separator, B, separator
    // become A, separator, B. The last one is left out because the customize part below adds its
    // own, and without that part the popup would end in a line.
    for (POSITION pos = m_lstInvisibleButtons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_lstInvisibleButtons.GetNext(pos));
        if (button == NULL)
            continue;
        const BOOL separator = (button->m_nStyle & 0x0001) != 0 || button->m_nID == 0;
        if (separator) {
            if (!inserted)
                continue;  // none before the first item
            if (pos == NULL)
                break;  // nor as the last entry
            popup->InsertSeparator();
            continue;
        }
        // A menu button is handed over as it is, with what its class holds; any other kind is
        // rebuilt as a menu button from its id, image, text and user flag.
        int at = -1;
        if (auto* menuButton = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, button))
            at = popup->InsertItem(*menuButton);
        else
            at = popup->InsertItem(CRuzaToolbarMenuButton(button->m_nID, NULL, button->GetImage(), button->m_strText,
                                                          button->m_bUserButton));
        // The item is read back from the popup because the pairs must hold the popup's own object,
        // the one InvokeCommand will be given.
        CRuzaToolbarMenuButton* item = popup->GetMenuItem(at);
        if (item == NULL)
            continue;
        // A combo box gets its label from the command's string even when it has a text. If that
        // string has no second part, the label ends up empty.
        if (item->m_nID != 0 &&
            (item->m_strText.IsEmpty() || button->IsKindOf(RUNTIME_CLASS(CRuzaToolbarComboBoxButton))))
            item->m_strText = ChevronCommandText(item->m_nID);
        item->m_bText = TRUE;
        m_itemButtons.emplace_back(item, button);
        inserted = TRUE;
    }
    if (m_iCustomizeCmdId > 0) {
        if (inserted)
            popup->InsertSeparator();
        // This test also guards AddQuickCustomizeItems, which uses the toolbar without a NULL test
        // of its own.
        if (bar != NULL && bar->IsQuickCustomize()) {
            AddQuickCustomizeItems(popup);
        } else {
            popup->InsertItem(CRuzaToolbarMenuButton(m_iCustomizeCmdId, NULL, -1, m_strCustomizeText));
        }
    }
    if (bar != NULL)
        popup->SetMessageWnd(bar->GetCommandTarget());
    return popup;
}

void CCustomizeButton::AddQuickCustomizeItems(CRuzaPopupMenu* popup) {
    CRuzaToolBar* bar = m_pWndParentToolbar;
    CRuzaToolbarMenuButton addRemove((UINT)-1, NULL, -1);
    {
        CRuzaLocalResource local;
        addRemove.m_strText.LoadString(IDS_RUZA_ADD_REMOVE_BUTTONS);
    }
    addRemove.SetMenuOpensDown(TRUE);
    // Adds one bar's entry, titled with the bar's name. Its single sub item carries the bar's
    // control id as decimal text, so a bar with id 1201 gets a sub item reading "1201".
    auto addBarEntry = [&addRemove](CRuzaToolBar* entryBar) {
        auto* entry = new CRuzaToolbarMenuButton((UINT)-1, NULL, -1, BarTitle(entryBar));
        CString id;
        id.Format(_T("%d"), entryBar->GetDlgCtrlID());
        entry->AddSubItem(new CRuzaToolbarMenuButton(1, NULL, -1, id));
        addRemove.AddSubItem(entry);
    };
    // A docked bar lists the visible toolbars of its row that have a customize button; a floating
    // bar, or one without a row, lists itself alone.
    CRuzaDockRow* row = bar->GetDockBarRow();
    if (bar->IsDocked() && row != NULL) {
        const CObList& bars = row->GetRowBars();
        for (POSITION pos = bars.GetHeadPosition(); pos != NULL;) {
            auto* rowBar = DYNAMIC_DOWNCAST(CRuzaToolBar, static_cast<CObject*>(bars.GetNext(pos)));
            if (rowBar != NULL && rowBar->IsVisible() && rowBar->GetCustomizeButton() != NULL)
                addBarEntry(rowBar);
        }
    } else {
        addBarEntry(bar);
    }
    addRemove.AddSubItem(new CRuzaToolbarMenuButton(m_iCustomizeCmdId, NULL, -1, m_strCustomizeText));

    if (bar->IsSiblingOnSameDockBar()) {
        const BOOL oneRow = bar->IsOneRowWithSibling();
        RuzaInsertSiblingRowsEntry(popup, bar, oneRow);
    }
    popup->InsertItem(addRemove);
    popup->SuspendRecentlyUsedMenus();
    popup->SetGutterMode(1);
}

// FALSE means the item is not one of this button's or its source has left the bar. TRUE means it
// was dealt with, even when there was no command or no target to send it to.
BOOL CCustomizeButton::InvokeCommand(CRuzaPopupMenuBar* menuBar, const CRuzaToolbarButton* item) {
    CRuzaToolBar* bar = m_pWndParentToolbar;
    if (bar == NULL || menuBar == NULL || item == NULL)
        return FALSE;
    if (menuBar->ButtonToIndex(item) < 0)
        return FALSE;
    // The button the item was built from, if it is still on the bar.
    CRuzaToolbarButton* button = NULL;
    for (const auto& [builtItem, source] : m_itemButtons)
        if (builtItem == item)
            button = source;
    // The bar may have changed since the popup was built, so the stored pointer is looked up on
    // the bar before anything is read through it.
    if (button == NULL || bar->ButtonToIndex(button) < 0)
        return FALSE;
    if (bar->OnClick(button) || button->m_nID == 0 || button->m_nID == (UINT)-1)
        return TRUE;
    // The id is copied before OnClickUp runs, so the steps after that handler do not read the
    // button again.
    const UINT command = button->m_nID;
    CRuzaToolBar::AddCommandUsage(command);
    if (button->OnClickUp())
        return TRUE;
    CRuzaUserToolsManager* tools = GetUserToolsManager();
    // A tool whose InvokeTool returns FALSE is not the end: the command is then posted like any
    // other.
    if (tools != NULL && tools->FindTool(command) != NULL && tools->InvokeTool(command))
        return TRUE;
    // Posted rather than sent, so the command runs from the message loop after this call has
    // returned.
    if (CWnd* target = bar->GetCommandTarget())
        target->PostMessage(WM_COMMAND, command, 0);
    return TRUE;
}
