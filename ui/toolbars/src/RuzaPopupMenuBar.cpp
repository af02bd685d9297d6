// The popup menu bar: its items from and to menu handles, their sizes and
// places, the shading of rarely used items, tooltips, customization and
// the command state of the items. What the bar does while its menu is open
// is in RuzaPopupMenuBarInput.cpp.
#include "ui/toolbars/RuzaPopupMenuBar.h"

#include <algorithm>

#include "afx/docview.h"
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaRegistryHolder.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaCmdUsageCount.h"
#include "ui/toolbars/RuzaCommandManager.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/menu.h"

// Turns a menu handle into a list of toolbar items and lays them out as rows and columns inside a
// popup window. ImportFromMenu rebuilds the list, CalcButtonsExtent measures it and stores the
// right edge of each column in m_arColumns, and AdjustLocations reads those edges to give the
// items their rectangles, so measuring has to come before placing. Painting, hit tests, tooltips
// and drop positions then work from these rectangles. Palette mode hands much of this to the base
// toolbar. Customization changes the same list, and ExportToMenu writes it out into a new menu
// handle.
IMPLEMENT_SERIAL(CRuzaPopupMenuBar, CRuzaToolBar, 1)

BEGIN_MESSAGE_MAP(CRuzaPopupMenuBar, CRuzaToolBar)
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_CREATE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CRuzaPopupMenuBar::OnIdleUpdateCmdUI)
    ON_COMMAND(16916, &CRuzaPopupMenuBar::OnShowImageAndText)
    ON_COMMAND(16915, &CRuzaPopupMenuBar::OnShowText)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BOOL CRuzaPopupMenuBar::m_bWindowBackground = FALSE;
// Shared by all bars. -1 means the user's setting has not been read yet; the first bar created
// replaces it.
int CRuzaPopupMenuBar::m_nMenuShowDelay = -1;
int CRuzaPopupMenuBar::m_nLastCommandIndex = -1;

namespace {

// The id that Windows itself reports for an item opening a sub-menu. ImportItem gives it to such
// items in place of their own id.
constexpr UINT kBarCmdSubMenu = (UINT)-1;
constexpr UINT kBarCmdLabel = (UINT)-2;
// Longest item text read from a menu handle, in characters; GetMenuString cuts off what is longer.
constexpr int kBarTextMax = 1024;
// Menu delay: the system's default and the longest we take.
constexpr int kBarDefaultMenuDelay = 500;
constexpr UINT kBarLongestMenuDelay = 5000;
// A separator is 8 pixels high; an accelerator column adds 10 pixels.
constexpr int kBarSeparatorHeight = 8;
constexpr int kBarAcceleratorExtra = 10;
// The drop marker is 6 pixels high, centred on the gap.
constexpr int kBarMarkerHeight = 6;
// Palette rows wrap with a strip this high below them.
constexpr int kBarWrapStrip = 5;

BOOL BarIsSeparator(const CRuzaToolbarButton* item) { return (item->m_nStyle & TBBS_SEPARATOR) != 0; }

// The style bit is set by ImportItem from MFT_MENUBREAK. The item that carries it is the first one
// of the new column, not the last of the old.
BOOL BarHasColumnBreak(const CRuzaToolbarButton* item) {
    return (item->m_nStyle & CRuzaToolbarMenuButton::kStyleColumnBreak) != 0;
}

}  // namespace

// The width limits start at -1, which the size calculation takes as no limit because it tests for
// values above 0. A default command id of 0 likewise stands for none.
CRuzaPopupMenuBar::CRuzaPopupMenuBar()
    : m_pRelatedToolbar(NULL),
      m_uiDefaultMenuCmdId(0),
      m_bDropDownListMode(FALSE),
      m_bDisableSideBarInXPMode(FALSE),
      m_bIsLogoFullWidth(FALSE),
      m_bPaletteMode(FALSE),
      m_pDelayedPopupMenuButton(NULL),
      m_pDelayedClosePopupMenuButton(NULL),
      m_bFirstClick(TRUE),
      m_bFirstMove(TRUE),
      m_iOffset(0),
      m_xSeparatorOffsetLeft(0),
      m_xSeparatorOffsetRight(0),
      m_bAreAllCommandsShown(TRUE),
      m_iMaxWidth(-1),
      m_iMinWidth(-1),
      m_HiddenItemsAccel(10),
      m_bInCommand(FALSE),
      m_bTrackMode(FALSE),
      m_bIsClickOutsideItem(TRUE),
      m_nPaletteRows(1),
      m_nDropDownPageSize(0),
      m_bInScrollMode(FALSE),
      m_bResizeTracking(FALSE),
      m_ptCursor(-1, -1) {
    m_bMenuMode = TRUE;
}

CRuzaPopupMenuBar::~CRuzaPopupMenuBar() = default;

// ---------------------------------------------------------------- creation

int CRuzaPopupMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaToolBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The registry is read once and the result kept for later bars. If the key or the value cannot
    // be read, the default assigned first stays in force.
    if (m_nMenuShowDelay == -1) {
        m_nMenuShowDelay = kBarDefaultMenuDelay;
        CRuzaRegistryHolder holder;
        CRuzaRegistry& registry = holder.Create(FALSE, TRUE);
        CString value;
        if (registry.Open(_T("Control Panel\\Desktop")) && registry.ReadString(_T("MenuShowDelay"), value)) {
            // The value is stored as text. "400" gives 400, "9000" is cut to 5000, and text
            // without a leading number gives 0, which is kept as no delay.
            const int delay = _ttoi(value);
            // Compared unsigned: a negative value is too long as well.
            m_nMenuShowDelay = (UINT)delay > kBarLongestMenuDelay ? (int)kBarLongestMenuDelay : delay;
        }
    }
    ::GetCursorPos(&m_ptCursor);
    return 0;
}

// Answers NULL while the bar has no window, and also when the parent is some other kind of window.
// Callers have to test the result.
CRuzaPopupMenu* CRuzaPopupMenuBar::GetParentPopup() const {
    CWnd* parent = GetSafeHwnd() != NULL ? GetParent() : NULL;
    return parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu)) ? static_cast<CRuzaPopupMenu*>(parent)
                                                                             : NULL;
}

// Searches the direct children of the popup. FromHandlePermanent is used because it answers just
// for windows that already have a C++ object; a temporary wrapper would not be of this class.
CRuzaPopupMenuBar* CRuzaPopupMenuBar::BarOfPopup(CRuzaPopupMenu* popup) {
    if (popup == NULL || popup->GetSafeHwnd() == NULL)
        return NULL;
    for (HWND child = ::GetWindow(popup->GetSafeHwnd(), GW_CHILD); child != NULL;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)))
            return static_cast<CRuzaPopupMenuBar*>(wnd);
    }
    return NULL;
}

// The popup one level up, or NULL when this bar is in a top-level popup or in none.
CRuzaPopupMenu* CRuzaPopupMenuBar::GetGrandParentPopup() const {
    CRuzaPopupMenu* popup = GetParentPopup();
    return popup != NULL ? popup->GetParentPopupMenu() : NULL;
}

// Stores the values without laying anything out. The rows turn into wrap marks during
// ImportFromMenu, so the mode has to be set before the import.
void CRuzaPopupMenuBar::SetPaletteMode(BOOL palette, int rows) {
    m_bPaletteMode = palette;
    m_nPaletteRows = rows;
}

// The map's keys are upper case, so the caller has to pass an upper-case character. 0 means that
// no hidden command has this mnemonic.
UINT CRuzaPopupMenuBar::GetHiddenMnemonicCommand(TCHAR ch) const {
    UINT id = 0;
    return m_HiddenItemsAccel.Lookup((UINT)ch, id) ? id : 0;
}

// ---------------------------------------------------------------- import and export

CWnd* CRuzaPopupMenuBar::GetInitMenuNotifyWnd(BOOL& showAllCommands) const {
    // The lookup goes from the global frame to the bar's own top-level frame and then to the main
    // window. A message window set on the popup overrides whichever was found. The result can
    // still be NULL.
    CWnd* notify = CRuzaPopupMenu::m_pGlobalTopLevelFrame;
    if (notify == NULL && GetSafeHwnd() != NULL)
        notify = GetTopLevelFrame();
    if (notify == NULL)
        notify = AfxGetMainWnd();
    CRuzaPopupMenu* popup = GetParentPopup();
    if (popup != NULL && popup->m_pMessageWnd != NULL)
        notify = popup->m_pMessageWnd;
    // Sub-menus of context-help mode show everything.
    if (IsHotTrackingHookInstalled() && popup != NULL && popup->GetParentPopupMenu() != NULL)
        showAllCommands = TRUE;
    return notify;
}

// Hiding needs both menu bar settings and enough usage data; before that, the counts say too
// little about which commands are rare.
BOOL CRuzaPopupMenuBar::HidesRarelyUsedCommands(BOOL showAllCommands) const {
    if (m_bTrackMode || showAllCommands || m_bPaletteMode)
        return FALSE;
    return !CRuzaMenuBar::IsShowAllCommands() && CRuzaMenuBar::IsRecentlyUsedMenus() &&
           g_RuzaCmdUsageCount.HasEnoughInformation();
}

// Keeps the mnemonic of an item left out of the bar, so that its key can still be resolved by
// GetHiddenMnemonicCommand. When two hidden items share a letter, the later one replaces the
// earlier.
void CRuzaPopupMenuBar::RememberHiddenMnemonic(const CString& text, UINT id) {
    // A string of one character and a terminator, because the upper-case conversion works in place
    // on a terminated string.
    TCHAR ch[2] = {MnemonicOf(text), 0};
    if (ch[0] == 0)
        return;
    ::CharUpperW(ch);
    m_HiddenItemsAccel.SetAt((UINT)ch[0], id);
}

// Replaces the whole content of the bar. FALSE means that the handle was invalid or that the menu
// or the bar went away during the notification. The result does not tell whether items were added:
// an empty menu gives TRUE.
BOOL CRuzaPopupMenuBar::ImportFromMenu(HMENU hMenu, BOOL showAllCommands) {
    // The old items and hidden mnemonics go before the handle is checked, so a failed import does
    // not leave the items of an earlier menu behind.
    RemoveAllButtons();
    m_bAreAllCommandsShown = TRUE;
    m_HiddenItemsAccel.RemoveAll();
    if (hMenu == NULL || !::IsMenu(hMenu))
        return FALSE;

    // Takes showAllCommands by reference and may set it to TRUE, so it has to run before
    // HidesRarelyUsedCommands is asked.
    CWnd* notify = GetInitMenuNotifyWnd(showAllCommands);
    if (notify != NULL && notify->GetSafeHwnd() != NULL) {
        // The receiver fills the menu, and may destroy the menu or this
        // bar: go on only while both exist.
        if (!CRuzaWindowGuard::Send(this, notify->GetSafeHwnd(), WM_INITMENUPOPUP, (WPARAM)hMenu,
                                    (LPARAM)LOWORD(m_iOffset)))
            return FALSE;
        if (!::IsMenu(hMenu))
            return FALSE;
        RemoveAllButtons();  // the receiver may have added to the bar
    }

    // Counted after the notification, since the receiver may have added or removed items.
    // GetMenuItemCount answers -1 on failure, which becomes an empty loop here.
    const int count = std::max(0, ::GetMenuItemCount(hMenu));
    int itemsPerRow = 1;
    if (m_bPaletteMode) {
        // Rows of 0 or less count as one row.
        const int rows = std::max(1, m_nPaletteRows);
        // Rounded to the nearest whole number: 8 items in 3 rows give 2.67, so 3 per row and rows
        // of 3, 3 and 2. The lower bound of 1 matters for 1 item in 3 rows, which would round to 0
        // and make ImportItem divide by zero.
        itemsPerRow = std::max(1, (int)((double)count / rows + 0.5));
    }
    const BOOL hideRarelyUsed = HidesRarelyUsedCommands(showAllCommands);
    // These two flags carry the separator state from one ImportItem call to the next, so the items
    // have to be imported in menu order.
    BOOL previousSeparator = FALSE;
    BOOL nothingAdded = TRUE;
    for (int i = 0; i < count; ++i)
        ImportItem(hMenu, i, itemsPerRow, previousSeparator, nothingAdded, hideRarelyUsed);

    // GetMenuDefaultItem answers -1 for none; 0 keeps sub-menu items
    // (id -1) from being taken for the default item.
    const UINT defaultItem = ::GetMenuDefaultItem(hMenu, FALSE, GMDI_USEDISABLED);
    m_uiDefaultMenuCmdId = defaultItem == (UINT)-1 ? 0 : defaultItem;
    return TRUE;
}

// Adds one menu entry to the end of the bar, or leaves it out. The two reference flags change only
// when something was really added, so entries left out do not influence how later separators are
// treated.
void CRuzaPopupMenuBar::ImportItem(HMENU hMenu, int position, int itemsPerRow, BOOL& previousSeparator,
                                   BOOL& nothingAdded, BOOL hideRarelyUsed) {
    // Zeroed so that an entry without text, such as a separator or a bitmap item, gives an empty
    // string.
    TCHAR buffer[kBarTextMax + 1] = {};
    ::GetMenuString(hMenu, (UINT)position, buffer, kBarTextMax, MF_BYPOSITION);
    const CString text(buffer);
    MENUITEMINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
    ::GetMenuItemInfo(hMenu, (UINT)position, TRUE, &info);
    UINT id = info.wID;
    // For a sub-menu the high byte of this value holds its item count. The grayed, disabled and
    // checked bits tested below lie in the low byte and are valid for both kinds of entry.
    const UINT state = ::GetMenuState(hMenu, (UINT)position, MF_BYPOSITION);

    if (info.fType & MFT_SEPARATOR) {
        const int last = ::GetMenuItemCount(hMenu) - 1;
        // Drops a separator that is doubled, comes first or comes last. The menu "separator, Cut,
        // separator, separator, Paste, separator" becomes "Cut, separator, Paste". Palettes take
        // no separators at all.
        if (previousSeparator || nothingAdded || position == last || m_bPaletteMode)
            return;
        InsertSeparator(-1);
        previousSeparator = TRUE;
        nothingAdded = FALSE;
        return;
    }
    HMENU subMenu = info.hSubMenu;
    // From here on the id no longer tells which sub-menu this is; the handle in subMenu does.
    if (subMenu != NULL)
        id = kBarCmdSubMenu;

    // Decided before an item is created, so nothing has to be freed on this path.
    if (hideRarelyUsed && IsCommandRarelyUsed(id)) {
        // A command that is not permitted would not appear in the full menu either, so it does not
        // count as hidden and its mnemonic is not kept.
        if (IsCommandPermitted(id)) {
            m_bAreAllCommandsShown = FALSE;
            RememberHiddenMnemonic(text, id);
        }
        // previousSeparator stays as it was, so the separators on both sides of a hidden item
        // merge into one.
        return;
    }

    // The bar owns the new item once it takes it (a copy would only be
    // made and the original thrown away).
    CRuzaToolbarButton* item = NULL;
    // A palette shows plain image buttons; an ordinary menu gets menu items with text, which can
    // hold a sub-menu.
    if (m_bPaletteMode) {
        item = new CRuzaToolbarButton(id, CRuzaCommandManager::GetInstance()->GetCmdImage(id, FALSE), text, FALSE,
                                      FALSE);
        // Marks the last button of a row: with 3 per row, positions 2, 5 and 8. Positions are
        // those in the menu, so a separator that was left out still takes up a place.
        item->m_bWrap = position > 0 && (position + 1) % itemsPerRow == 0;
    } else {
        auto* menuItem = new CRuzaToolbarMenuButton(id, subMenu, -1, text, FALSE);
        menuItem->m_bText = TRUE;
        menuItem->m_bImage = FALSE;
        const int userImage = CRuzaCommandManager::GetInstance()->GetMenuUserImage(id);
        // A negative answer means that the user has assigned no picture to the command. The index
        // needs m_bUserButton beside it, which tells that the picture comes from the user's images
        // and not from the standard ones.
        if (userImage >= 0) {
            menuItem->m_iUserImage = userImage;
            menuItem->m_bUserButton = TRUE;
        }
        item = menuItem;
    }
    // A negative index means that the bar did not take the item. It still belongs to this method
    // then and has to be deleted here.
    const int index = InsertButtonObject(item, -1);
    if (index < 0) {
        delete item;
        return;  // a command the toolbars do not permit
    }
    CRuzaToolbarButton* inserted = item;

    // Overrides the value set at creation: the item shows a picture exactly when GetImage finds
    // one for it.
    inserted->m_bImage = inserted->GetImage() >= 0;
    // Carries over the value the application attached to the menu entry, so that it can be found
    // on the toolbar item as well.
    inserted->m_dwdItemData = info.dwItemData;
    if (state & (MF_GRAYED | MF_DISABLED)) {
        const CRuzaUserToolsManager* tools = GetUserToolsManager();
        // User tools stay enabled even if the menu shows them grayed. Other commands take over the
        // disabled state.
        if (tools == NULL || !tools->IsUserToolCmd(id))
            inserted->m_nStyle |= TBBS_DISABLED;
    }
    // NULL in palette mode, where the items are plain buttons. The steps that need a menu item,
    // such as the radio mark, are skipped then.
    auto* menuItem = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, inserted);
    if (menuItem != NULL)
        menuItem->SetTearOff(0);
    if (state & MF_CHECKED) {
        inserted->m_nStyle |= TBBS_CHECKED;
        if ((info.fType & MFT_RADIOCHECK) && menuItem != NULL)
            menuItem->m_bRadio = TRUE;
    }
    // The break is stored as a style bit, which both the size calculation and the placing read.
    if (info.fType & MFT_MENUBREAK)
        inserted->m_nStyle |= CRuzaToolbarMenuButton::kStyleColumnBreak;
    previousSeparator = FALSE;
    nothingAdded = FALSE;
}

// Builds a new menu that the caller owns and has to destroy. Any failure gives NULL, not a partly
// filled menu. Items that are neither separators nor menu items are left out.
HMENU CRuzaPopupMenuBar::ExportToMenu() const {
    HMENU menu = ::CreatePopupMenu();
    if (menu == NULL)
        return NULL;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* item = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (item == NULL)
            continue;
        BOOL appended = TRUE;
        if (BarIsSeparator(item)) {
            appended = ::AppendMenu(menu, MF_SEPARATOR, 0, NULL);
        } else if (auto* menuItem = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, item)) {
            // CreateMenu answers a handle for an item with a sub-menu. A successful AppendMenu
            // passes that handle to the new menu; after a failure it belongs to nobody and is
            // destroyed here.
            if (HMENU sub = menuItem->CreateMenu()) {
                const UINT flags = MF_POPUP | (BarHasColumnBreak(item) ? MF_MENUBREAK : 0);
                appended = ::AppendMenu(menu, flags, (UINT_PTR)sub, item->m_strText);
                if (!appended)
                    ::DestroyMenu(sub);
            } else {
                appended = ::AppendMenu(menu, MF_STRING, item->m_nID, item->m_strText);
            }
        }
        // Destroying the menu also destroys the sub-menus already appended to it, so they need no
        // cleanup of their own.
        if (!appended) {
            ::DestroyMenu(menu);
            return NULL;
        }
    }
    ::SetMenuDefaultItem(menu, m_uiDefaultMenuCmdId, FALSE);
    return menu;
}

// ---------------------------------------------------------------- sizes and places

BOOL CRuzaPopupMenuBar::IsDefaultItem(const CRuzaToolbarButton* item) const {
    // The test for 0 keeps an item whose id is 0 from passing as the default when the menu has
    // none.
    return m_uiDefaultMenuCmdId != 0 && item->m_nID == m_uiDefaultMenuCmdId;
}

// Bold for the default item, regular for any other and for NULL. Returns the font selected before;
// callers keep the one from their first call and put it back before the device context goes away.
CFont* CRuzaPopupMenuBar::SelectItemFont(CDC& dc, const CRuzaToolbarButton* item) const {
    CRuzaSystemData& data = GetGlobalData();
    return dc.SelectObject(item != NULL && IsDefaultItem(item) ? &data.fontBold : &data.fontRegular);
}

// The smallest row: the image with 2 extra pixels each way, but no lower than a line of text. A 16
// by 15 image with a text height of 20 gives 18 by 20.
CSize CRuzaPopupMenuBar::GetDefaultItemSize() const {
    CSize size = GetMenuImageSize();
    size.cx += 2;
    size.cy = std::max((int)size.cy + 2, GetGlobalData().textHeight);
    return size;
}

// Computes the client size the menu needs and, as a side effect, refills m_arColumns and sets
// m_bTextFits on the items. AdjustLocations depends on those column edges.
CSize CRuzaPopupMenuBar::CalcButtonsExtent(BOOL vertical) {
    if (m_bPaletteMode)
        return CRuzaToolBar::CalcButtonsExtent(vertical);
    if (m_Buttons.IsEmpty())
        return GetEmptyMenuSize();
    m_arColumns.RemoveAll();
    CClientDC dc(this);
    CFont* oldFont = SelectItemFont(dc, NULL);
    const CSize defaultSize = GetDefaultItemSize();
    const BOOL customize = IsCustomizeMode();
    int totalWidth = 0;
    int totalHeight = 0;
    int columnWidth = 0;
    int columnHeight = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* item = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (item == NULL)
            continue;
        // The default item is drawn bold and bold text is wider, so it has to be measured with
        // that font. The regular font is selected again after it.
        if (IsDefaultItem(item))
            SelectItemFont(dc, item);
        CSize size = item->OnCalculateSize(&dc, defaultSize, TRUE);
        // A break counts only when the current column already has some width. Separators add none,
        // so a column of separators alone is not closed. During customization breaks are ignored
        // and the menu is one long column.
        if (BarHasColumnBreak(item) && !customize && columnWidth != 0 && columnHeight != 0) {
            totalHeight = std::max(totalHeight, columnHeight);
            totalWidth += 1 + columnWidth;
            // Stores running right edges, not widths. Columns of 100 and 80 pixels give 101 and
            // then 101 + 80 + 2 = 183; the second column is later placed from 102 to 183.
            m_arColumns.Add((UINT)totalWidth);
            columnWidth = columnHeight = 0;
        }
        if (BarIsSeparator(item)) {
            // Width 0, so that a separator adds height but does not widen its column.
            size = CSize(0, kBarSeparatorHeight);
        } else {
            // The accelerator text follows a tab, as in "Open\tCtrl+O". A tab at the very start
            // has no label before it and gets no extra space.
            const int tab = item->m_bText ? item->m_strText.Find(_T('\t')) : -1;
            if (tab > 0)
                size.cx += kBarAcceleratorExtra;
            // The 2 pixels are the ones added to the total width below. With a limit of 200 an
            // item fits up to a width of 198.
            item->m_bTextFits = m_iMaxWidth <= 0 || size.cx <= m_iMaxWidth - 2;
            columnWidth = std::max(columnWidth, (int)size.cx);
        }
        columnHeight += size.cy;
        if (IsDefaultItem(item))
            SelectItemFont(dc, NULL);
    }
    // One pixel above and one below the items; AdjustLocations starts its first row at 1 to match.
    totalHeight = std::max(totalHeight, columnHeight) + 2;
    totalWidth += columnWidth + 2;
    if (m_iMaxWidth > 0 && totalWidth > m_iMaxWidth)
        totalWidth = m_iMaxWidth;
    // Applied after the upper limit, so the minimum wins if the two contradict each other.
    if (m_iMinWidth > 0 && totalWidth < m_iMinWidth)
        totalWidth = m_iMinWidth;
    // The last edge is stored after the limits were applied, so the last column reaches the border
    // of a menu that was widened to its minimum.
    m_arColumns.Add((UINT)totalWidth);
    dc.SelectObject(oldFont);
    return CSize(totalWidth, totalHeight);
}

// Gives each item its rectangle from the column edges and the scroll offset. It has to follow the
// same rules as CalcButtonsExtent for fonts, separators and breaks, or the rows would not fit the
// computed size.
void CRuzaPopupMenuBar::AdjustLocations() {
    if (GetSafeHwnd() == NULL)
        return;
    if (m_bPaletteMode) {
        CRuzaToolBar::AdjustLocations();
        UpdateTooltips();
        return;
    }
    // 0 stands for not asked yet; the insets are then kept for later layouts.
    if (m_xSeparatorOffsetLeft == 0)
        CRuzaToolbarMenuButton::GetSeparatorInsets(&m_xSeparatorOffsetLeft, &m_xSeparatorOffsetRight);

    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CFont* oldFont = SelectItemFont(dc, NULL);
    const BOOL customize = IsCustomizeMode();
    const CSize defaultSize = GetDefaultItemSize();
    // Scrolling moves the items, not the window: with an offset of 3 and rows of 20 pixels the
    // first item starts at 1 - 60 = -59. Each later column starts again at yTop, so all columns
    // scroll together.
    int y = client.top + 1 - GetRowHeight() * m_iOffset;
    const int yTop = y;
    int x = client.left;
    // Customization shows one column as wide as the client area, whatever edges are still stored.
    const BOOL columns = m_arColumns.GetSize() > 0 && !customize;
    int columnRight = columns ? (int)m_arColumns[0] : client.Width();
    int column = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* item = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (item == NULL)
            continue;
        // A break the size calculation did not count (after a column of
        // separators only) stays in the column: its edge was never stored.
        if (columns && BarHasColumnBreak(item) && y != yTop && column + 1 < m_arColumns.GetSize()) {
            y = yTop;
            ++column;
            x = columnRight + 1;
            columnRight = (int)m_arColumns[column];
        }
        CRect rect;
        if (BarIsSeparator(item)) {
            rect = CRect(x + m_xSeparatorOffsetLeft, y, columnRight + client.left - m_xSeparatorOffsetRight,
                         y + kBarSeparatorHeight);
        } else {
            if (IsDefaultItem(item))
                SelectItemFont(dc, item);
            const CSize size = item->OnCalculateSize(&dc, defaultSize, TRUE);
            if (IsDefaultItem(item))
                SelectItemFont(dc, NULL);
            rect = CRect(x, y, columnRight + client.left, y + size.cy);
        }
        // OnMove is called just for items whose place has changed, so repeating the layout with
        // the same result does not disturb them.
        if (rect != item->m_rect) {
            item->m_rect = rect;
            item->OnMove();
        }
        y += rect.Height();
    }
    dc.SelectObject(oldFont);
    RebuildMnemonicMap();
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // The cursor may already be over an item when the menu is laid out. The flag is only cleared
    // here, not set.
    if (HitTest(cursor) >= 0)
        m_bIsClickOutsideItem = FALSE;
    UpdateTooltips();
}

int CRuzaPopupMenuBar::GetGutterWidth() const {
    // The popup sets the no-image-column flag together with palette mode;
    // a palette alone has no image column either.
    if (m_bDisableSideBarInXPMode || m_bPaletteMode)
        return 0;
    const int width = CRuzaToolBar::GetMenuImageSize().cx;
    const int margin = CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    CRuzaPopupMenu* popup = GetParentPopup();
    const BOOL twoColumns = popup != NULL && popup->GetGutterMode() == 0;
    // With an image 16 wide and a margin of 2, one column takes 16 + 4 + 2 = 22 pixels and two
    // take 32 + 8 + 4 = 44. Gutter mode 0 selects two columns; without a popup there is one.
    return twoColumns ? 2 * width + 4 * margin + 4 : width + 2 * margin + 2;
}

CSize CRuzaPopupMenuBar::GetCurrentMenuImageSize() const {
    // A toolbar with locked images has its own image size, and a menu that belongs to it follows
    // that size.
    if (m_pRelatedToolbar != NULL && m_pRelatedToolbar->IsLocked())
        return m_pRelatedToolbar->GetImageSize();
    return CRuzaToolBar::GetMenuImageSize();
}

void CRuzaPopupMenuBar::AdjustLayout() {
    if (GetSafeHwnd() == NULL)
        return;
    AdjustLocations();
    Invalidate();
    UpdateWindow();
    // Customizing can change the number and size of the items, so the popup around the bar has to
    // be sized again too.
    if (IsCustomizeMode()) {
        if (CRuzaPopupMenu* popup = GetParentPopup())
            popup->RecalcLayout();
    }
}

// Unlike AdjustLayout alone, this also erases the background and repaints before it returns.
void CRuzaPopupMenuBar::RecalcLayoutNow() {
    AdjustLayout();
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- separators, background, markers

void CRuzaPopupMenuBar::DrawSeparator(CDC* pDC, const CRect& rect, BOOL) {
    CRuzaVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, FALSE);
}

// Shades neighbouring rarely used items as one area instead of one by one. With Cut and Copy rare,
// a separator between them and Paste after them, one rectangle runs from the top of Cut to the top
// of Paste.
void CRuzaPopupMenuBar::OnFillBackground(CDC* pDC) {
    if (IsCustomizeMode() || !CRuzaMenuBar::IsRecentlyUsedMenus() || m_bPaletteMode)
        return;
    CRuzaPopupMenu* popup = GetParentPopup();
    if (popup == NULL || popup->GetParentButton() == NULL)
        return;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    CRect run;
    BOOL inRun = FALSE;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* item = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (item == NULL)
            continue;
        BOOL rare = IsCommandRarelyUsed(item->m_nID);
        // GetNext has already moved pos on, so pos is the item after this one, and NULL on the
        // last item.
        if (BarIsSeparator(item) && pos != NULL) {
            // A separator directly before a rarely used item continues the run.
            auto* next = static_cast<CRuzaToolbarButton*>(m_Buttons.GetAt(pos));
            rare = inRun && next != NULL && IsCommandRarelyUsed(next->m_nID);
        }
        if (rare) {
            if (!inRun) {
                run = item->m_rect;
                inRun = TRUE;
            }
            run.bottom = item->m_rect.bottom;
            // No later item follows that could close the run, so it has to be drawn here.
            if (pos == NULL)
                look->OnHighlightRarelyUsedMenuItems(pDC, run);
        } else if (inRun) {
            // Stretched to the top of the item that ends the run, so that no unshaded gap is left
            // between them.
            run.bottom = item->m_rect.top;
            look->OnHighlightRarelyUsedMenuItems(pDC, run);
            inRun = FALSE;
        }
    }
}

// Draws two horizontal lines through the middle and an upright bar at each end. The second line of
// each bar is one pixel shorter at top and bottom, which gives the ends a pointed look.
void CRuzaPopupMenuBar::DrawDragMarker(CDC* pDC) {
    if (m_bPaletteMode)
        return;
    CPen* oldPen = pDC->SelectObject(&m_penDrag);
    const int middle = m_rectDrag.CenterPoint().y;
    for (int i = 0; i < 2; ++i) {
        pDC->MoveTo(m_rectDrag.left, middle + i - 1);
        pDC->LineTo(m_rectDrag.right, middle + i - 1);
        pDC->MoveTo(m_rectDrag.left + i, m_rectDrag.top + i);
        pDC->LineTo(m_rectDrag.left + i, m_rectDrag.bottom - i);
        pDC->MoveTo(m_rectDrag.right - i - 1, m_rectDrag.top + i);
        pDC->LineTo(m_rectDrag.right - i - 1, m_rectDrag.bottom - i);
    }
    pDC->SelectObject(oldPen);
}

void CRuzaPopupMenuBar::GetButtonPaintRect(CRuzaToolbarButton* button, CRect& rect, BOOL wrapStrip) const {
    rect = button->m_rect;
    // For the last button of a palette row the caller can ask for the strip below it, from the
    // button's left edge to the right border of the client area, in place of the button itself.
    if (m_bPaletteMode && wrapStrip && button->m_bWrap) {
        CRect client;
        GetClientRect(&client);
        rect = CRect(button->m_rect.left, button->m_rect.bottom, client.right,
                     button->m_rect.bottom + kBarWrapStrip);
    }
}

// Repaints as little as the change needs. The style is stored in any case, also while the bar has
// no window.
void CRuzaPopupMenuBar::SetButtonStyle(int index, UINT style) {
    CRuzaToolbarButton* item = GetButton(index);
    if (item == NULL || item->m_nStyle == style)
        return;
    const UINT old = item->m_nStyle;
    item->SetStyle(style);
    // An item that was pressed and stays pressed keeps its look, so it is not repainted.
    if ((old & TBBS_PRESSED) && (style & TBBS_PRESSED))
        return;
    if (GetSafeHwnd() == NULL)
        return;
    auto* menuItem = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, item);
    // A changed check mark touches just the image area, which is widened by 4 pixels each way to
    // take in the frame around it. It is painted at once.
    if (menuItem != NULL && ((old ^ style) & TBBS_CHECKED)) {
        CRect image;
        menuItem->GetImageRect(image);
        image.InflateRect(4, 4);
        InvalidateRect(image);
        UpdateWindow();
    } else if ((old ^ style) != TBBS_CHECKBOX) {
        InvalidateButton(index);
    }
}

// ---------------------------------------------------------------- tooltips and texts

INT_PTR CRuzaPopupMenuBar::OnToolHitTest(CPoint point, TOOLINFO* ti) const {
    if (m_bPaletteMode)
        return CRuzaToolBar::OnToolHitTest(point, ti);
    // HitTest is not a const method, while this override has to be const.
    auto* self = const_cast<CRuzaPopupMenuBar*>(this);
    const int index = self->HitTest(point);
    CRuzaToolbarButton* item = GetButton(index);
    if (item == NULL)
        return index;
    // ti may be NULL when the caller wants just the answer and no tooltip data.
    if (ti != NULL) {
        ti->uId = item->m_nID;
        ti->hwnd = GetSafeHwnd();
        ti->rect = item->m_rect;
    }
    if (!item->OnToolHitTest(this, ti))
        return item->m_nID;
    // The item hands over text allocated with malloc. It is copied and freed here, and the tooltip
    // factory then sets the final text. LPSTR_TEXTCALLBACKW is a marker and not a real pointer, so
    // it must be neither read nor freed.
    if (ti != NULL && ti->lpszText != NULL && ti->lpszText != LPSTR_TEXTCALLBACKW) {
        const CString text(ti->lpszText);
        ::free(ti->lpszText);
        // Cleared so that the structure does not keep a pointer to freed memory.
        ti->lpszText = NULL;
        CString description;
        CFrameWnd* frame = GetParentFrame();
        if (frame != NULL && item->m_nID != 0)
            frame->GetMessageString(item->m_nID, description);
        CRuzaTooltipFactory::SetTooltipText(ti, m_pToolTip, 2, text,
                                            description.IsEmpty() ? NULL : (LPCTSTR)description);
    }
    return index;
}

BOOL CRuzaPopupMenuBar::LoadButtonTextFromCommand(CRuzaToolbarButton* button) {
    CRuzaPopupMenu* popup = GetParentPopup();
    CRuzaToolbarMenuButton* parentItem = popup != NULL ? popup->GetParentButton() : NULL;
    CWnd* holder = parentItem != NULL ? parentItem->m_pWndParent : NULL;
    // The toolbar that holds the menu's parent item is asked first, as it may know texts of its
    // own; the general lookup follows if it has none.
    if (holder != NULL && holder->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)) &&
        static_cast<CRuzaToolBar*>(holder)->LoadButtonTextFromCommand(button))
        return TRUE;
    return CRuzaToolBar::LoadButtonTextFromCommand(button);
}

void CRuzaPopupMenuBar::ShowCommandMessageString(UINT id) {
    // Entries of a drop-down list have no command description to show, so the status bar gets the
    // idle message.
    if (m_bDropDownListMode) {
        if (CWnd* owner = GetOwner())
            owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        return;
    }
    CRuzaToolBar::ShowCommandMessageString(id);
}

BOOL CRuzaPopupMenuBar::AllowHighlightDisabled() const { return CRuzaMenuBar::IsHighlightDisabledItems(); }

// ---------------------------------------------------------------- command state

CWnd* CRuzaPopupMenuBar::GetCommandTarget() const {
    // No target in track mode: the caller of a tracked menu sets the item states itself, and
    // OnIdleUpdateCmdUI does nothing either.
    if (m_bTrackMode)
        return NULL;
    CRuzaPopupMenu* popup = GetParentPopup();
    // The popup is returned here, not its message window.
    if (popup != NULL && popup->m_pMessageWnd != NULL)
        return popup;
    return CRuzaToolBar::GetCommandTarget();
}

LRESULT CRuzaPopupMenuBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // Tests the bar's own style bit, so a hidden parent window does not stop the update.
    if (m_bTrackMode || (GetStyle() & WS_VISIBLE) == 0)
        return 0;
    CWnd* target = GetCommandTarget();
    // Command updating needs a frame, so any other kind of target is replaced by the frame that
    // owns the bar.
    if (target == NULL || !target->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        target = GetOwnerFrameWnd(this);
    if (target == NULL)
        return 0;
    CFrameWnd* frame = target->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(target) : NULL;
    OnUpdateCmdUI(static_cast<CFrameWnd*>(target), frame != NULL ? frame->m_bAutoMenuEnable : FALSE);
    return 0;
}

// ---------------------------------------------------------------- customization

int CRuzaPopupMenuBar::FindDropIndex(CPoint point, CRect& marker) const {
    // -1 means that nothing can be dropped here; marker is left untouched.
    if (m_bPaletteMode)
        return -1;
    GetClientRect(&marker);
    // Centres the 6 pixel marker on the given height: 50 gives 47 to 53.
    auto finish = [&marker](int top) {
        marker.top = top - kBarMarkerHeight / 2;
        marker.bottom = marker.top + kBarMarkerHeight;
    };
    if (m_Buttons.IsEmpty()) {
        finish(marker.top);
        return 0;
    }
    // A point above the client area counts as its top edge.
    const int y = std::max(0, (int)point.y);
    int index = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++index) {
        auto* item = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        const CRect& rect = item->m_rect;
        // The items are tested from the top down, so a point above this one lies in the gap before
        // it and the drop goes there.
        if (rect.top > y) {
            finish(rect.top);
            return index;
        }
        if (y <= rect.bottom) {
            marker.left = rect.left;
            marker.right = rect.right;
            // The nearer edge decides. For an item from 20 to 40, y = 35 drops after it and y = 25
            // before it; the exact middle, 30, also goes before.
            if (rect.bottom - y < y - rect.top) {
                finish(rect.bottom);
                return index + 1;
            }
            finish(rect.top);
            return index;
        }
    }
    // Below the last item the drop is appended, and the marker is kept inside the client area:
    // with a bottom of 200 it lies from 191 to 197.
    finish(marker.bottom - kBarMarkerHeight);
    return GetCount();
}

BOOL CRuzaPopupMenuBar::IsInsideDraggedItem() const {
    // The menu's own parent item is not enough: a move into a menu further
    // down would put the item inside what the move takes away, so every
    // item up the chain counts.
    for (auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, GetParent()); popup != NULL;
         popup = popup->GetParentPopupMenu()) {
        CRuzaToolbarMenuButton* item = popup->GetParentButton();
        auto* holder = item != NULL ? DYNAMIC_DOWNCAST(CRuzaToolBar, item->GetParentWnd()) : NULL;
        if (holder != NULL && holder->GetDragButton() == item)
            return TRUE;
    }
    return FALSE;
}

DROPEFFECT CRuzaPopupMenuBar::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
    // A copy (Ctrl) is a snapshot of the item and may go anywhere.
    if ((keyState & MK_CONTROL) == 0 && IsInsideDraggedItem())
        return DROPEFFECT_NONE;
    return CRuzaToolBar::OnDragOver(data, keyState, point);
}

BOOL CRuzaPopupMenuBar::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) {
    // Checked again at the drop itself, with the final effect. The base class is not reached on
    // this path, so OnDragLeave ends the drag here.
    if (effect != DROPEFFECT_COPY && IsInsideDraggedItem()) {
        OnDragLeave();
        return FALSE;
    }
    return CRuzaToolBar::OnDrop(data, effect, point);
}

// Takes over the button: it is either returned as it is, if it already is a menu item, or deleted
// and replaced. NULL means that it could not become a menu item, and the button is gone then too.
CRuzaToolbarMenuButton* CRuzaPopupMenuBar::MakeMenuItemFrom(CRuzaToolbarButton* button) {
    if (button == NULL)
        return NULL;
    if (auto* item = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, button))
        return item;
    const BOOL locked = button->IsLockedButton();
    // A locked button brings no image along. For the others the index comes from the user's images
    // or the standard ones, and m_bUserButton is passed on so that the new item reads it the same
    // way.
    const int image = locked ? -1 : button->m_bUserButton ? button->m_iUserImage : button->m_iImage;
    auto* item = new CRuzaToolbarMenuButton(button->m_nID, NULL, image, button->m_strText, button->m_bUserButton);
    item->m_bText = TRUE;
    item->m_bImage = !locked;
    // The button adds its own data to the new item, so this has to come before the button is
    // deleted.
    const BOOL exported = button->ExportToMenuButton(*item);
    delete button;
    // An item without text would be a blank row in the menu, so it is refused.
    if (!exported || item->m_strText.IsEmpty()) {
        delete item;
        return NULL;
    }
    return item;
}

// Data that holds no button gives NULL, which passes through unchanged.
CRuzaToolbarButton* CRuzaPopupMenuBar::CreateDroppedButton(COleDataObject* data) {
    return MakeMenuItemFrom(CRuzaToolbarButton::CreateFromOleData(data));
}

BOOL CRuzaPopupMenuBar::EnableCustomizeMenuItems(CRuzaToolbarButton* button, CMenu* menu) {
    if (!IsCustomizeMode() || button == NULL || menu == NULL)
        return FALSE;
    button->m_bText = TRUE;
    // The base class sets its states first; the calls after it change them to suit a menu, so the
    // order matters.
    CRuzaToolBar::EnableCustomizeMenuItems(button, menu);
    menu->EnableMenuItem(16914, MF_BYCOMMAND | MF_GRAYED);   // "&Image"
    menu->EnableMenuItem(16915, MF_BYCOMMAND | MF_ENABLED);  // "&Text"
    menu->EnableMenuItem(16916, MF_BYCOMMAND | MF_ENABLED);  // "Image &and Text"
    // The check mark has to show the stored choice for this command, text alone or image with
    // text.
    if (CRuzaCommandManager::GetInstance()->IsMenuItemWithoutImage(button->m_nID)) {
        menu->CheckMenuItem(16915, MF_BYCOMMAND | MF_CHECKED);
        menu->CheckMenuItem(16916, MF_BYCOMMAND | MF_UNCHECKED);
    }
    return TRUE;
}

void CRuzaPopupMenuBar::OnShowImageAndText() {
    CRuzaToolbarButton* item = GetButton(m_iSelected);
    if (item == NULL)
        return;
    const int image = item->GetImage();
    // Without an image there is nothing to switch on, so the user is sent to the appearance
    // command to choose one.
    if (image < 0)
        SendMessage(WM_COMMAND, 16913);  // "&Button Appearance..."
    else
        CRuzaCommandManager::GetInstance()->EnableMenuItemImage(item->m_nID, TRUE, image);
    AdjustLayout();
}

void CRuzaPopupMenuBar::OnShowText() {
    CRuzaToolbarButton* item = GetButton(m_iSelected);
    if (item == NULL)
        return;
    // The choice is stored per command id in the command manager, not in the item, so other menus
    // that show the command can follow it.
    CRuzaCommandManager::GetInstance()->EnableMenuItemImage(item->m_nID, FALSE, -1);
    AdjustLayout();
}

// ---------------------------------------------------------------- accessibility

HRESULT CRuzaPopupMenuBar::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL)
        return E_INVALIDARG;
    *ppdispParent = NULL;
    CRuzaPopupMenu* popup = GetParentPopup();
    // The result pointer is already NULL here; S_FALSE tells the client that there is no parent
    // object.
    if (popup == NULL)
        return S_FALSE;
    // IAccessible derives from IDispatch, so the pointer fits the result. The caller receives a
    // reference and has to release it.
    return AccessibleObjectFromWindow(popup->GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IAccessible,
                                      (void**)ppdispParent);
}

HRESULT CRuzaPopupMenuBar::get_accName(VARIANT varChild, BSTR* pszName) {
    if (pszName == NULL)
        return E_INVALIDARG;
    *pszName = NULL;
    // Items are answered by the base class; the code below names the menu itself.
    if (RuzaAcc::IsChild(varChild))
        return CRuzaToolBar::get_accName(varChild, pszName);
    if (!RuzaAcc::IsSelf(varChild))
        return S_OK;
    CRuzaPopupMenu* popup = GetParentPopup();
    if (popup == NULL)
        return S_FALSE;
    CString name = _T("Popup");
    // The menu is named after the item that opened it, and "Popup" remains if there is neither an
    // item nor a ribbon element.
    if (CRuzaToolbarMenuButton* parentItem = popup->GetParentButton()) {
        name = parentItem->GetDisplayText();
    } else if (CRuzaPopupMenuOpener* element = popup->m_pParentRibbonElement) {
        name = element->OpenerText();
        // A trimmed copy is used for the test, so that a text of blanks counts as empty while a
        // real text keeps its form.
        CString blanks = name;
        blanks.Trim();
        if (blanks.IsEmpty())
            name = element->OpenerDescription();
    }
    // "&Save As" becomes "Save_As": the mnemonic mark goes and blanks turn into underscores.
    name.Remove(_T('&'));
    name.Replace(_T(' '), _T('_'));
    return RuzaAcc::AnswerText(name, pszName, FALSE);
}

HRESULT CRuzaPopupMenuBar::get_accRole(VARIANT varChild, VARIANT* pvarRole) {
    if (pvarRole == NULL)
        return E_INVALIDARG;
    // The bar itself answers as a popup menu; items get their role from the base class.
    if (RuzaAcc::IsSelf(varChild))
        return RuzaAcc::AnswerNumber(ROLE_SYSTEM_MENUPOPUP, pvarRole);
    return CRuzaToolBar::get_accRole(varChild, pvarRole);
}

HRESULT CRuzaPopupMenuBar::get_accState(VARIANT varChild, VARIANT* pvarState) {
    if (pvarState == NULL)
        return E_INVALIDARG;
    if (RuzaAcc::IsSelf(varChild))
        return RuzaAcc::AnswerNumber(STATE_SYSTEM_DEFAULT, pvarState);
    return CRuzaToolBar::get_accState(varChild, pvarState);
}
