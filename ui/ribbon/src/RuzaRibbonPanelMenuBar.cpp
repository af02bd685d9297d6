// The item bar of ribbon popups: copies of elements in a panel it owns,
// sized, laid out and painted through the panel, with the popup's mouse,
// delayed sub-menus, auto-repeat, keys and accessibility.
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/foundation/RuzaTrackMouseLeave.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCmdUI.h"
#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPaletteButton.h"
#include "ui/ribbon/RuzaRibbonPaletteIcon.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonToolTips.h"
#include "ui/toolbars/RuzaDisableMenuAnimation.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <cstdlib>

// Shows ribbon elements inside a popup by working on copies: the constructors copy a panel, a
// category or a list of elements, and the copies take this bar as their parent menu. MeasurePanel
// finds the size the popup asks for, and AdjustLocations then places the copies in the real client
// area. Mouse and key input goes to the panel or, when one is shown, to the category;
// OnChangeHighlighted opens and closes sub-menus by timer as the highlight moves. OnClickMenuItem
// sends the command and may destroy the popup, so code that continues after such calls tests a
// CRuzaWindowGuard first.
IMPLEMENT_DYNAMIC(CRuzaRibbonPanelMenuBar, CRuzaPopupMenuBar)

BEGIN_MESSAGE_MAP(CRuzaRibbonPanelMenuBar, CRuzaPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_MESSAGE(WM_MOUSELEAVE, &CRuzaRibbonPanelMenuBar::OnPanelMouseLeave)
    ON_WM_VSCROLL()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaRibbonPanelMenuBar::OnNeedToolTipText)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CRuzaRibbonPanelMenuBar::OnUpdateToolTips)
END_MESSAGE_MAP()

namespace {

// A popup opened under the cursor highlights nothing until the cursor
// moved this far.
constexpr int kPanelMenuStartMove = 10;
// This delay and the next are in milliseconds, the unit SetTimer takes.
constexpr int kPanelMenuAutoRepeatDelay = 100;
constexpr int kPanelMenuAccFocusDelay = 500;
// Stands for no limit along one axis when a panel is measured or laid out; it is the largest
// signed 16-bit value.
constexpr int kPanelMenuInfinite = 32767;

// TRUE while the cursor is still within the start distance of where the
// popup opened; the first move beyond it forgets the start.
BOOL StillAtStart(CPoint& start) {
    // (-1, -1) marks a start that has been forgotten; from then on mouse moves are handled without
    // any start distance.
    if (start == CPoint(-1, -1)) return FALSE;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // Both axes must stay under the distance: a start of (100, 100) still holds at (109, 95) and
    // is dropped at (110, 100).
    if (std::abs(cursor.x - start.x) < kPanelMenuStartMove && std::abs(cursor.y - start.y) < kPanelMenuStartMove)
        return TRUE;
    // Written back through the reference, so a cursor that returns to the start no longer holds
    // the highlight back.
    start = CPoint(-1, -1);
    return FALSE;
}

}  // namespace

// ---------------------------------------------------------------- construction

CRuzaRibbonPanelMenuBar::CRuzaRibbonPanelMenuBar() {
    m_pPanel = new CRuzaRibbonPanel;
    m_pPanel->SetMenuMode(TRUE);
    CommonInit();
}

CRuzaRibbonPanelMenuBar::CRuzaRibbonPanelMenuBar(CRuzaRibbonPanel* pPanel) {
    // Creating from the runtime class gives the copy the same derived panel type as the source,
    // overrides included. CreateObject answers NULL for a class without dynamic creation, and the
    // plain panel below covers that case.
    CObject* object = pPanel != NULL ? pPanel->GetRuntimeClass()->CreateObject() : NULL;
    m_pPanel = DYNAMIC_DOWNCAST(CRuzaRibbonPanel, object);
    if (m_pPanel == NULL) {
        // The object was created but is no ribbon panel, so it is freed before a plain one takes
        // its place; deleting NULL does nothing.
        delete object;
        m_pPanel = new CRuzaRibbonPanel;
    }
    if (pPanel != NULL) m_pPanel->CopyFrom(*pPanel);
    CommonInit();
    // Must follow CommonInit, which clears m_pPanelOrigin and m_pRibbonBar.
    m_pPanelOrigin = pPanel;
    m_pPanel->SetParentMenuBar(this);
    m_pPanel->GetDefaultButton().SetParentMenu(this);
    // The elements exist only after CopyFrom, so this is the first point at which the copies can
    // be linked to this bar.
    for (int i = 0; i < m_pPanel->GetCount(); ++i) m_pPanel->GetElement(i)->SetParentMenu(this);
    if (pPanel != NULL && pPanel->GetParentCategory() != NULL)
        m_pRibbonBar = pPanel->GetParentCategory()->GetParentRibbonBar();
}

CRuzaRibbonPanelMenuBar::CRuzaRibbonPanelMenuBar(CRuzaRibbonBar* pBar, const CRuzaRibbonElementArray& arElements,
                                                 BOOL bFloaty) {
    m_pPanel = new CRuzaRibbonPanel;
    m_pPanel->SetMenuMode(TRUE);
    CommonInit();
    // Runs after CommonInit, which would otherwise wipe the ribbon bar and menu mode that this
    // call sets.
    AddElementCopies(pBar, arElements, bFloaty);
}

CRuzaRibbonPanelMenuBar::CRuzaRibbonPanelMenuBar(CRuzaRibbonCategory* pCategory, CSize size) {
    // The bar keeps an empty panel so that every panel path has one; the
    // category's panels are what it shows.
    m_pPanel = new CRuzaRibbonPanel;
    CommonInit();
    // MeasurePanel returns this size as it stands; a category popup is never measured by its
    // elements.
    m_sizeCategory = size;
    // The same scheme as for a panel: an object of the source's runtime class, or a plain category
    // when that cannot be made, filled by CopyFrom.
    CObject* object = pCategory != NULL ? pCategory->GetRuntimeClass()->CreateObject() : NULL;
    m_pCategory = DYNAMIC_DOWNCAST(CRuzaRibbonCategory, object);
    if (m_pCategory == NULL) {
        delete object;
        m_pCategory = new CRuzaRibbonCategory;
    }
    if (pCategory != NULL) {
        m_pCategory->CopyFrom(*pCategory);
        m_pRibbonBar = pCategory->GetParentRibbonBar();
    }
    m_pCategory->LinkToMenuBar(this);
    // The copied tree is linked by hand, panels to the copied category and elements to the
    // category and this bar. An element added to the tree later needs the same two links.
    for (int p = 0; p < m_pCategory->GetPanelCount(); ++p) {
        CRuzaRibbonPanel* panel = m_pCategory->GetPanel(p);
        panel->SetParentCategory(m_pCategory);
        for (int i = 0; i < panel->GetCount(); ++i) {
            panel->GetElement(i)->SetParentCategory(m_pCategory);
            panel->GetElement(i)->SetParentMenu(this);
        }
        panel->GetLaunchButton().SetParentMenu(this);
        panel->GetDefaultButton().SetParentCategory(m_pCategory);
        panel->GetDefaultButton().SetParentMenu(this);
    }
}

// With a category shown, the panel has to be searched by element, because m_pPanel is then only
// the empty panel made in the constructor.
CRuzaRibbonPanel* CRuzaRibbonPanelMenuBar::GetPanelOf(const CRuzaBaseRibbonElement* pElement) const {
    if (m_pCategory != NULL) return m_pCategory->FindPanelWithElem(pElement);
    return m_pPanel;
}

// Gives the copied category the whole client area and lets it arrange its panels with the menu
// font selected, since text widths depend on it. Until the window exists and has a size, there is
// nothing to lay out.
void CRuzaRibbonPanelMenuBar::LayOutCategory() {
    if (m_pCategory == NULL || GetSafeHwnd() == NULL) return;
    CRect rectClient;
    GetClientRect(&rectClient);
    if (rectClient.IsRectEmpty()) return;
    CClientDC dc(this);
    CFont* oldFont = SelectMenuFont(dc);
    m_pCategory->SetRect(rectClient);
    m_pCategory->RecalcLayout(&dc);
    dc.SelectObject(oldFont);
}

// ---- gallery popups
CRuzaRibbonPanelMenuBar::CRuzaRibbonPanelMenuBar(CRuzaRibbonPaletteButton* pGallery) {
    // The panel is built around the gallery button, and this link is what GetPaletteButton later
    // uses to tell a gallery popup from the others. The items from GetMenuItems are added to the
    // same panel as copies.
    m_pPanel = new CRuzaRibbonPanel(pGallery);
    m_pPanel->SetMenuMode(TRUE);
    CommonInit();
    CRuzaRibbonElementArray arItems;
    if (pGallery != NULL) pGallery->GetMenuItems(arItems);
    AddElementCopies(pGallery != NULL ? pGallery->GetTopLevelRibbonBar() : NULL, arItems, FALSE);
}

CRuzaRibbonPaletteButton* CRuzaRibbonPanelMenuBar::GetPaletteButton() const {
    return m_pPanel != NULL ? m_pPanel->GetPaletteButton() : NULL;
}

void CRuzaRibbonPanelMenuBar::SetPreferredSize(int cx, int cy) {
    // A gallery is at least as wide as its menu size less the scroll bar and two pixels: for a
    // menu width of 200 and a bar of 17, a request for 150 becomes 181.
    if (GetPaletteButton() != NULL)
        cx = std::max<int>(cx, m_pPanel->GetPaletteMenuSize().cx - ::GetSystemMetrics(SM_CXVSCROLL) - 2);
    m_sizePreferred = CSize(cx, cy);
    // A new size makes both the placed layout and the remembered gallery size out of date.
    m_bLayoutDirty = TRUE;
    m_bGalleryMeasured = FALSE;
}

void CRuzaRibbonPanelMenuBar::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CRuzaRibbonPaletteButton* pGallery = GetPaletteButton();
    // Only the gallery's own scroll bar is handled here; a message from another bar, or one
    // without a bar, gets the default treatment.
    if (pGallery == NULL || m_wndScrollBarVert.GetSafeHwnd() == NULL || pScrollBar == NULL ||
        pScrollBar->GetSafeHwnd() != m_wndScrollBarVert.GetSafeHwnd()) {
        Default();
        return;
    }
    SCROLLINFO info = {};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    m_wndScrollBarVert.GetScrollInfo(&info);
    const int page = (int)info.nPage;
    // The last position still shows a full page: with nMax 500 and a page of 200 the limit is 300.
    // A limit of 1 or less counts as nothing to scroll.
    const int limit = info.nMax - page;
    if (limit <= 1) return;
    // At least 1, so that a line step still moves when the row height comes back as 0.
    const int line = std::max(1, pGallery->GetMenuRowHeight());
    const int current = m_pPanel->GetPaletteScrollPos();
    int pos = current;
    switch (nSBCode) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBPOSITION: pos = m_wndScrollBarVert.GetScrollPos(); break;
    // Taken from SCROLLINFO because it is a full 32-bit position, while the one carried by the
    // message has only 16 bits.
    case SB_THUMBTRACK: pos = info.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    // Lies beyond the limit; the clamp below brings it back to the start of the last page.
    case SB_BOTTOM: pos = info.nMax; break;
    default: return;
    }
    // At position 290 with a limit of 300 and rows of 48, a line down asks for 338 and stops at
    // 300.
    pos = std::clamp(pos, 0, limit);
    if (pos == current) return;
    m_pPanel->ScrollPalette(pos, FALSE);
    m_wndScrollBarVert.SetScrollPos(pos, TRUE);
    // RDW_UPDATENOW paints before the call returns, so the rows keep up with a thumb that is being
    // dragged.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
// ---- end of gallery popups

void CRuzaRibbonPanelMenuBar::CommonInit() {
    // Sets the starting state shared by the constructors. It clears m_pPanelOrigin, m_pRibbonBar
    // and m_bMenuMode, so a constructor must assign those after this call, not before.
    m_bTracked = FALSE;
    m_pPanelOrigin = NULL;
    m_pRibbonBar = NULL;
    m_bMenuMode = FALSE;
    m_bIsButtonMenu = FALSE;
    m_bMenuGutter = FALSE;
    m_sizePreferred = CSize(0, 0);
    m_pClosingElement = NULL;
    m_pPendingElement = NULL;
    m_pAutoRepeatElement = NULL;
    m_bQuickAccessOverflow = FALSE;
    m_bAllowContextMenu = TRUE;
    m_bFloatyMode = FALSE;
    m_bAutoRepeat = FALSE;
    m_rectAutoRepeat.SetRectEmpty();
    // No start position yet; OnCreate stores the cursor's place once the window is made.
    m_ptStartCursor = CPoint(-1, -1);
    m_bUseFirstColumnWidth = FALSE;
    m_pToolTip = NULL;
    // Ribbon popups draw no image gutter of their own.
    m_bDisableSideBarInXPMode = TRUE;
}

CRuzaRibbonPanelMenuBar::~CRuzaRibbonPanelMenuBar() {
    // Each member is cleared before its object is deleted, so a call back into this bar from a
    // panel's or category's destructor finds NULL and not an object that is half gone.
    CRuzaRibbonPanel* pPanel = m_pPanel;
    m_pPanel = NULL;
    delete pPanel;
    CRuzaRibbonCategory* pCategory = m_pCategory;
    m_pCategory = NULL;
    delete pCategory;
}

void CRuzaRibbonPanelMenuBar::AddElementCopies(CRuzaRibbonBar* pBar, const CRuzaRibbonElementArray& arElements,
                                               BOOL bFloaty) {
    m_bMenuMode = TRUE;
    m_bLayoutDirty = TRUE;
    m_bGalleryMeasured = FALSE;
    m_pRibbonBar = pBar;
    m_pPanel->SetParentMenuBar(this);
    m_pPanel->SetFloatyMode(bFloaty);
    // The panel is either in floaty mode or in menu mode. The bar's own m_bMenuMode is TRUE in
    // both cases, so IsMenuMode also answers TRUE for a floaty bar.
    m_pPanel->SetMenuMode(!bFloaty);
    m_pPanel->SetMargins(2, 2);
    // Whatever the panel held goes first, so a further call replaces the elements and does not add
    // to them.
    m_pPanel->RemoveAll();
    for (INT_PTR i = 0; i < arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* source = arElements[i];
        // Empty entries, and below them elements that yield no copy, are passed over; positions in
        // the panel therefore need not match those in arElements.
        if (source == NULL) continue;
        CRuzaBaseRibbonElement* copy = source->CreateCopy();
        if (copy == NULL) continue;
        // The link back to the source is what FindByOriginal relies on to get from a ribbon
        // element to the copy shown here.
        copy->SetOriginal(source);
        copy->SetLayoutMode(TRUE, copy->IsIntermediateMode());
        copy->SetParentMenu(this);
        // The panel owns the copies it accepts; one it refuses has no owner and is freed here.
        if (!m_pPanel->AddNewElement(copy)) delete copy;
    }
}

// ---------------------------------------------------------------- queries

BOOL CRuzaRibbonPanelMenuBar::IsMenuMode() const { return m_bMenuMode || (m_pPanel != NULL && m_pPanel->IsMenuMode()); }

// The bar given at construction comes first, then the one reached through the source panel's
// category. NULL is a possible answer, and callers must be ready for it.
CRuzaRibbonBar* CRuzaRibbonPanelMenuBar::GetTopLevelRibbonBar() const {
    if (m_pRibbonBar != NULL) return m_pRibbonBar;
    if (m_pPanelOrigin != NULL && m_pPanelOrigin->GetParentCategory() != NULL)
        return m_pPanelOrigin->GetParentCategory()->GetParentRibbonBar();
    return NULL;
}

BOOL CRuzaRibbonPanelMenuBar::IsMainPanel() const { return m_pPanel != NULL && m_pPanel->IsMainPanel(); }

BOOL CRuzaRibbonPanelMenuBar::IsParentClickKept() const { return !m_bIsButtonMenu && !IsMainPanel(); }

void CRuzaRibbonPanelMenuBar::PopTooltip() {
    if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL) m_pToolTip->SendMessage(TTM_POP);
}

void CRuzaRibbonPanelMenuBar::NotifyHighlightChanged(BOOL bHighlighted) {
    CRuzaRibbonPanelMenu* pMenu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, GetPopupFrame());
    if (pMenu != NULL) pMenu->OnHighlightChanged(bHighlighted);
}

void CRuzaRibbonPanelMenuBar::StopDelayedMenuTimer() {
    // Ends the timer only: m_pPendingElement keeps its value until OnChangeHighlighted, the timer
    // handler or OnDestroy sets it anew.
    if (m_pPendingElement != NULL && GetSafeHwnd() != NULL) KillTimer(kTimerDelayedOpen);
}

// Finds the copy that belongs to a ribbon element by asking the panel's elements in order; the
// first one that reports a match wins.
CRuzaBaseRibbonElement* CRuzaRibbonPanelMenuBar::FindByOriginal(CRuzaBaseRibbonElement* pOriginal) const {
    if (m_pPanel == NULL) return NULL;
    CRuzaRibbonElementArray elements;
    m_pPanel->GetElements(elements);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* found = elements[i]->FindByOriginal(pOriginal)) return found;
    return NULL;
}

// In category mode the panel is empty, so the category has to answer; HitTest and
// GetFocusedElement split in the same way.
CRuzaBaseRibbonElement* CRuzaRibbonPanelMenuBar::GetDroppedDownElement() const {
    if (m_pCategory != NULL) return m_pCategory->GetDroppedDown();
    return m_pPanel != NULL ? m_pPanel->GetDroppedDown() : NULL;
}

// NULL both when nothing is dropped down and when the dropped element is not a button.
CRuzaRibbonButton* CRuzaRibbonPanelMenuBar::GetDroppedDownButton() const {
    return DYNAMIC_DOWNCAST(CRuzaRibbonButton, GetDroppedDownElement());
}

CRuzaBaseRibbonElement* CRuzaRibbonPanelMenuBar::HitTest(CPoint point) const {
    if (m_pCategory != NULL) return m_pCategory->HitTest(point, TRUE);
    return m_pPanel != NULL ? m_pPanel->HitTest(point, FALSE) : NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanelMenuBar::GetFocusedElement() const {
    if (m_pCategory != NULL) return m_pCategory->GetFocused();
    return m_pPanel != NULL ? m_pPanel->GetFocused() : NULL;
}

// NULL before the window exists and whenever the parent window is not a popup menu, so callers
// must test the result.
CRuzaPopupMenu* CRuzaRibbonPanelMenuBar::GetPopupFrame() const {
    CWnd* parent = GetSafeHwnd() != NULL ? GetParent() : NULL;
    return DYNAMIC_DOWNCAST(CRuzaPopupMenu, parent);
}

// Called after a sub-menu has been closed, so that this bar's popup becomes the active one again.
void CRuzaRibbonPanelMenuBar::ActivateParentPopup() {
    CRuzaPopupMenu* popup = GetPopupFrame();
    if (popup != NULL) CRuzaPopupMenu::ActivatePopupMenu(popup->GetPopupFrame(), popup);
}

// Selects the ribbon's font, or the global regular font when there is no ribbon window, and
// returns the font that was selected before. The caller must select that one again before the DC
// goes away.
CFont* CRuzaRibbonPanelMenuBar::SelectMenuFont(CDC& dc) const {
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    CFont* font = bar != NULL && bar->GetSafeHwnd() != NULL ? bar->GetFont() : NULL;
    return dc.SelectObject(font != NULL ? font : &GetGlobalData().fontRegular);
}

// ---------------------------------------------------------------- size and layout

CSize CRuzaRibbonPanelMenuBar::CalcButtonsExtent(BOOL vertical) {
    // The toolbar base asks for its own horizontal layout of toolbar
    // buttons, which this bar has none of: the last measured size answers
    // without laying the elements out again. The popup asks vertically.
    if (!vertical) return m_sizeLastMeasured;
    const CSize size = MeasurePanel();
    m_sizeLastMeasured = size;
    // Measuring moved the elements: the shown layout comes back.
    CRect rectClient;
    if (GetSafeHwnd() != NULL) GetClientRect(&rectClient);
    // A fresh measurement has set m_bLayoutDirty, so this call does lay the elements out again. A
    // gallery size answered from memory moved nothing and leaves the flag as it was.
    if (!rectClient.IsRectEmpty()) AdjustLocations();
    return size;
}

// Lays the panel out on trial and returns the size it took. The cases are tried in order: a
// category's given size, a remembered gallery size, a button menu, then other panels by mode. A
// size of 10 x 10 is the answer when there is nothing to measure.
CSize CRuzaRibbonPanelMenuBar::MeasurePanel() {
    if (m_pCategory != NULL) return m_sizeCategory;
    if (m_pPanel == NULL) return CSize(10, 10);
    // The popup asks for its size several times while it opens: a gallery
    // of many items is measured once until something changes.
    if (m_bGalleryMeasured && GetPaletteButton() != NULL) return m_sizeGalleryMeasured;
    // Measuring moves the elements: the next layout places them again.
    m_bLayoutDirty = TRUE;
    m_pPanel->SetQuickAccessOverflow(m_bQuickAccessOverflow);
    // The popup can be measured before its window exists; the desktop's DC then provides the text
    // metrics.
    CWnd* measureWnd = GetSafeHwnd() != NULL ? static_cast<CWnd*>(this) : CWnd::GetDesktopWindow();
    CClientDC dc(measureWnd);
    CFont* oldFont = SelectMenuFont(dc);
    CSize size(10, 10);
    const int hm = m_pPanel->GetHorzMargin();
    const int vm = m_pPanel->GetVertMargin();
    if (m_bIsButtonMenu) {
        m_pPanel->SetMenuMode(TRUE);
        m_pPanel->SetMenuImageColumn(m_bMenuGutter);
        CRuzaRibbonPaletteButton* pGallery = GetPaletteButton();
        if (pGallery != NULL) {
            // The natural height; the shown layout keeps a scroll bar
            // beside the items, enabled when they do not fit.
            const BOOL fixed = m_pPanel->IsFixedSize();
            m_pPanel->SetFixedSize(FALSE);
            // The width is at least 1 and the height starts at 0: with the fixed size switched
            // off, the rows are free to take the height they need.
            m_pPanel->Reposition(&dc, CRect(0, 0, std::max<int>(1, m_sizePreferred.cx), 0));
            m_pPanel->SetFixedSize(fixed);
            size = m_pPanel->GetRect().Size();
            // A menu that cannot be resized gets the scroll bar's width on top of its items: with
            // a bar of 17, a width of 180 becomes 197.
            if (!pGallery->IsMenuResizable()) size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
            // For a gallery the preferred height is a lower bound only; rows that need more are
            // reported in full.
            if (m_sizePreferred.cy > 0) size.cy = std::max<int>(size.cy, m_sizePreferred.cy);
            dc.SelectObject(oldFont);
            // Holds until SetPreferredSize, AddElementCopies or OnUpdateCmdUI clears the flag.
            m_bGalleryMeasured = TRUE;
            m_sizeGalleryMeasured = size;
            return size;
        }
        m_pPanel->Reposition(&dc, CRect(CPoint(0, 0), m_sizePreferred));
        size = m_pPanel->GetRect().Size();
        if (m_sizePreferred != CSize(0, 0)) {
            size.cx = std::max<int>(size.cx, m_sizePreferred.cx);
            // Items taller than the place the popup is given: it keeps that
            // height and scrolls, so that none is out of reach.
            CRuzaPopupMenu* popup = GetPopupFrame();
            // With a preferred height of 300 and a border of 3, items 400 high still return 400
            // but limit the popup to 306, while items 250 high return 300.
            if (m_sizePreferred.cy > 0 && size.cy > m_sizePreferred.cy && popup != NULL)
                popup->SetMaxHeight(m_sizePreferred.cy + 2 * popup->GetBorderSize());
            else if (m_sizePreferred.cy > 0)
                size.cy = m_sizePreferred.cy;
        }
        dc.SelectObject(oldFont);
        return size;
    }
    // In menu mode a panel without levels gets its widths worked out first; if it still has none,
    // the small default size below is returned.
    if (IsMenuMode() && m_pPanel->GetLevelCount() == 0) m_pPanel->RecalcWidths(&dc, kPanelMenuInfinite);
    if (m_pPanel->GetLevelCount() == 0) {
        dc.SelectObject(oldFont);
        return CSize(10, 10);
    }
    const int height = m_pPanel->GetHeight(&dc) + m_pPanel->GetCaptionSize(&dc).cy;
    if (m_bQuickAccessOverflow) {
        // Remembered for AdjustLocations: rows laid out at another width could wrap differently
        // and no longer fit the height measured here.
        m_nRowLayoutWidth = m_pPanel->GetLevelWidth(0) + 2 * hm;
        m_pPanel->Reposition(&dc, CRect(0, 0, m_nRowLayoutWidth, kPanelMenuInfinite));
    } else if (m_pPanel->IsFloatyMode()) {
        // With three or more levels the second one is used, unless the first column's width was
        // asked for. Levels of 300, 200 and 120 with a margin of 2 give 200 + 8 = 208.
        const int level = m_pPanel->GetLevelCount() > 2 && !m_bUseFirstColumnWidth ? 1 : 0;
        m_nRowLayoutWidth = m_pPanel->GetLevelWidth(level) + 4 * hm;
        m_pPanel->Reposition(&dc, CRect(0, 0, m_nRowLayoutWidth, kPanelMenuInfinite));
    } else if (!m_pPanel->IsMenuMode() && m_pPanel->IsAlignByColumn()) {
        // A panel aligned by column has a bounded height and an open width, the reverse of the row
        // layouts above.
        m_pPanel->Reposition(&dc, CRect(0, 0, kPanelMenuInfinite, height - 2 * vm));
    } else {
        m_pPanel->Reposition(&dc, CRect(0, 0, m_pPanel->GetLevelWidth(0) + 4 * hm, height - 2 * vm));
    }
    size = m_pPanel->GetRect().Size();
    // The application menu's panel sizes itself (margins, right element, bottom row).
    if (IsMenuMode() && !m_bQuickAccessOverflow && m_pPanel->GetCount() > 0 && !m_pPanel->IsMainPanel()) {
        // UnionRect ignores empty rectangles, so neither this starting value nor an element
        // without a place stretches the result.
        CRect rectUnion(0, 0, 0, 0);
        for (int i = 0; i < m_pPanel->GetCount(); ++i)
            rectUnion.UnionRect(rectUnion, m_pPanel->GetElement(i)->GetLayoutRect());
        // The panel's own rectangle can be wider than its elements, so menus are sized by what the
        // elements cover: 120 x 80 with margins of 2 gives 124 x 84.
        size = CSize(rectUnion.Width() + 2 * hm, rectUnion.Height() + 2 * vm);
    }
    dc.SelectObject(oldFont);
    return size;
}

// Places the elements in the current client area at the current scroll offset, and returns early
// when neither has changed since the last pass. Code that changes the elements or moves them for
// measuring must set m_bLayoutDirty, or the old places stay.
void CRuzaRibbonPanelMenuBar::AdjustLocations() {
    if (m_pCategory != NULL) {
        LayOutCategory();
        return;
    }
    if (GetSafeHwnd() == NULL || m_pPanel == NULL) return;
    // A gallery's popup lays its rows out in every size the user drags it to.
    if (m_bResizeTracking && GetPaletteButton() == NULL) return;
    CRect rectClient;
    GetClientRect(&rectClient);
    // A control keeps a one-pixel border round its elements.
    if (m_bControlMode) rectClient.DeflateRect(1, 1);
    // A bar not sized yet has nothing to show.
    if (rectClient.IsRectEmpty()) return;
    // The same rectangle and scroll position as the last layout, with
    // nothing changed since: the elements are where they belong.
    if (!m_bLayoutDirty && rectClient == m_rectLastLayout && GetScrollOffset() == m_nLastLayoutOffset) return;
    m_bLayoutDirty = FALSE;
    // Stored before the rectangle is stretched for floaty rows below; the stretched one would
    // never equal the client area, and the early return would not be taken.
    m_rectLastLayout = rectClient;
    m_nLastLayoutOffset = GetScrollOffset();
    CClientDC dc(this);
    CFont* oldFont = SelectMenuFont(dc);
    const BOOL fixed = m_pPanel->IsFixedSize();
    if (!IsBackstageView()) m_pPanel->SetScrollOffset(GetScrollOffset());
    if (m_pPanel->IsFloatyMode() || m_bQuickAccessOverflow) {
        // The rows break where the measuring broke them.
        if (m_nRowLayoutWidth > 0) rectClient.right = rectClient.left + m_nRowLayoutWidth;
        rectClient.bottom = kPanelMenuInfinite;
    }
    // A gallery's rows fill the popup's client area; a control keeps its size.
    if (GetPaletteButton() != NULL || m_bControlMode) m_pPanel->SetFixedSize(TRUE);
    m_pPanel->Reposition(&dc, rectClient);
    m_pPanel->OnAfterChangeRect(&dc);
    // The fixed size is borrowed for this one layout; the next measurement must find the panel's
    // own setting.
    m_pPanel->SetFixedSize(fixed);
    dc.SelectObject(oldFont);
    // Key tips shown for this panel follow its elements.
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar != NULL && bar->GetKeyTipTarget() == m_pPanel) bar->RefreshKeyTips(TRUE);
}

void CRuzaRibbonPanelMenuBar::ScrollToElement(CRuzaBaseRibbonElement* pElement) {
    CRuzaRibbonPanelMenu* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, GetPopupFrame());
    if (pElement == NULL || popup == NULL || !popup->IsScrollable()) return;
    CRect rectClient;
    GetClientRect(&rectClient);
    // The element's new place is known only after a layout, so each round moves one step and lays
    // out again. The limit of 1000 rounds ends the loop when the element cannot be brought into
    // view although scrolling still counts as available.
    for (int guard = 0;
         pElement->GetLayoutRect().bottom > rectClient.bottom && popup->IsScrollDownAvailable() && guard < 1000;
         ++guard) {
        SetScrollOffset(GetScrollOffset() + 1);
        AdjustLocations();
        popup->AdjustScroll(FALSE);
    }
    // Runs after the downward loop, so for an element taller than the client area it is the top
    // edge that ends up in view.
    for (int guard = 0; pElement->GetLayoutRect().top < rectClient.top && popup->IsScrollUpAvailable() && guard < 1000;
         ++guard) {
        SetScrollOffset(GetScrollOffset() - 1);
        AdjustLocations();
        popup->AdjustScroll(FALSE);
    }
    RedrawWindow();
}

// ---------------------------------------------------------------- painting

void CRuzaRibbonPanelMenuBar::DoPaint(CDC* pDCPaint) {
    CRect rectClient;
    GetClientRect(&rectClient);
    CRuzaMemDC memDC(*pDCPaint, this);
    CDC* pDC = &memDC.GetDC();
    CFont* oldFont = SelectMenuFont(*pDC);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The category draws everything in this mode, yet the background mode and the font still have
    // to be put back before the early return.
    if (m_pCategory != NULL) {
        m_pCategory->OnDraw(pDC);
        pDC->SetBkMode(oldMode);
        pDC->SelectObject(oldFont);
        return;
    }
    if (m_bControlMode) {
        CRuzaVisualManager::GetInstance()->OnFillRibbonMenuArea(pDC, DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, GetPopupFrame()),
                                                                rectClient);
    } else if (m_pPanel != NULL && m_pPanel->GetParentCategory() != NULL && m_pPanelOrigin != NULL) {
        CRect rect = rectClient;
        // Grown by 3 pixels on each side, so the outer edge of the category's drawing falls
        // outside the client area.
        rect.InflateRect(3, 3);
        // The look draws the category as the background of this popup.
        CRuzaRibbonCategory* category = m_pPanel->GetParentCategory();
        CRuzaRibbonPanelMenuBar* shownBy = category->GetParentMenuBar();
        category->LinkToMenuBar(this);
        CRuzaVisualManager::GetInstance()->OnDrawRibbonCategory(pDC, category, rect);
        // The link was lent for the drawing only; left in place, the category would go on pointing
        // at this bar after the popup is gone.
        category->LinkToMenuBar(shownBy);
    } else if (m_bQuickAccessOverflow) {
        CRuzaVisualManager::GetInstance()->OnFillRibbonMenuFrame(pDC, DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, GetPopupFrame()),
                                                                 rectClient);
    } else {
        CRuzaVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectClient, rectClient, FALSE);
    }
    if (m_pPanel != NULL) m_pPanel->DoPaint(pDC);
    // The border comes after the panel, so the elements cannot paint over it.
    if (m_bControlMode) CRuzaVisualManager::GetInstance()->OnDrawControlBorder(pDC, rectClient, this, FALSE);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CRuzaRibbonPanelMenuBar::OnDrawMenuBorder(CDC* pDC) {
    if (m_pPanel != NULL) m_pPanel->OnDrawMenuBorder(pDC, this);
}

// ---------------------------------------------------------------- creation and destruction

int CRuzaRibbonPanelMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaPopupMenuBar::OnCreate(lpCreateStruct) == -1) return -1;
    if (GetPaletteButton() != NULL) {
        // Gallery popups scroll their rows with a bar the panel places.
        if (!m_wndScrollBarVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 1)) return -1;
        m_pPanel->SetScrollBar(&m_wndScrollBarVert);
    }
    ::GetCursorPos(&m_ptStartCursor);
    // Opened while key tips are shown: the next update shows this popup's.
    if (CRuzaRibbonBar* bar = GetTopLevelRibbonBar()) {
        // A level below 0 means that no key tips are showing. OnUpdateCmdUI reads the flag later,
        // when the elements have their current state.
        if (bar->GetKeyTipLevel() >= 0) m_bShowKeyTipsOnUpdate = TRUE;
    }
    // The ribbon's tooltip replaces the one the toolbar made.
    if (WantsToolTips())
        CRuzaRibbonToolTips::Create(m_pToolTip, this);
    else
        CRuzaTooltipFactory::DeleteToolTip(m_pToolTip);
    return 0;
}

// A floaty bar goes without tooltips unless it shows the quick access overflow or the global
// setting asks for them.
BOOL CRuzaRibbonPanelMenuBar::WantsToolTips() const {
    return !m_bFloatyMode || m_bQuickAccessOverflow || GetGlobalData().panelMenuTooltips;
}

// ---------------------------------------------------------------- tooltips

void CRuzaRibbonPanelMenuBar::OnSize(UINT nType, int cx, int cy) {
    CRuzaPopupMenuBar::OnSize(nType, cx, cy);
    // The tooltip's tool covers an area of this window, so it has to follow each change of size.
    CRuzaRibbonToolTips::UpdateToolRect(m_pToolTip, this);
}

LRESULT CRuzaRibbonPanelMenuBar::OnUpdateToolTips(WPARAM wParam, LPARAM) {
    if (!WantsToolTips()) return 0;
    CRuzaRibbonToolTips::OnUpdateToolTips(wParam, m_pToolTip, this, m_pToolTipElement);
    return 0;
}

LRESULT CRuzaRibbonPanelMenuBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Read before the message is dispatched: afterwards the object may be freed, and its handle
    // could no longer be taken from it.
    const HWND self = GetSafeHwnd();
    const LRESULT result = CRuzaPopupMenuBar::WindowProc(message, wParam, lParam);
    const BOOL mouse = CRuzaRibbonToolTips::IsClientMouseMessage(message);
    // The message may have closed the popup and this bar with it: its
    // window is asked before anything of the object is read.
    if (!mouse || !CRuzaWindowGuard::HasLiveWindow(this, self) || m_pToolTip == NULL) return result;
    // WM_MOUSELEAVE carries no position in lParam, so there is no point to test and no element
    // under the cursor.
    const CRuzaBaseRibbonElement* element =
        message == WM_MOUSELEAVE ? NULL : HitTest(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    CRuzaRibbonToolTips::OnMouseMessage(m_pToolTip, this, message, wParam, lParam, element, m_pToolTipElement);
    return result;
}

BOOL CRuzaRibbonPanelMenuBar::OnNeedToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    CPoint cursor;
    // Returning FALSE from an ON_NOTIFY_EX handler lets MFC pass the notification on to further
    // handlers.
    if (!CRuzaRibbonToolTips::BeginNeedText(m_pToolTip, pNMHDR, pResult, this, cursor)) return FALSE;
    // Another popup above this one (a sub-menu) has the mouse.
    CRuzaPopupMenu* active = CRuzaPopupMenu::GetActiveMenu();
    if (active != NULL && active != GetPopupFrame()) {
        CRuzaRibbonToolTips::FillText(m_pToolTip, pNMHDR, NULL, NULL, CPoint(-1, -1));
        return TRUE;
    }
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    CRuzaBaseRibbonElement* element = NULL;
    // Without a ribbon bar there is no setting that could switch the tips off, so they are shown.
    if (pBar == NULL || pBar->IsShowToolTips()) {
        element = HitTest(cursor);
        // The application menu describes its entries with menus itself.
        if (element != NULL && element->HasMenu() && IsMainPanel()) element = NULL;
    }
    // A popup that drops from a panel shows its tips below itself.
    CPoint location(-1, -1);
    if (element != NULL && !m_bIsButtonMenu && !IsMainPanel() && !m_bControlMode) {
        CRect rectClient;
        GetClientRect(rectClient);
        // The left edge follows the element and the top follows the popup's lower edge: an element
        // at x 40 in a client area 90 high gives (40, 90), then turned into screen coordinates.
        location = CPoint(element->GetRect().left, rectClient.bottom);
        ClientToScreen(&location);
    }
    CRuzaRibbonToolTips::FillText(m_pToolTip, pNMHDR, pBar, element, location);
    return TRUE;
}

void CRuzaRibbonPanelMenuBar::OnDestroy() {
    // Timers and element pointers go first, because a later tick would reach for copies that are
    // destroyed with this bar.
    KillTimer(kTimerDelayedOpen);
    KillTimer(kTimerDelayedClose);
    KillTimer(kTimerAutoRepeat);
    KillTimer(kTimerAccFocus);
    m_pPendingElement = m_pClosingElement = m_pAutoRepeatElement = NULL;
    // Key tips shown for this popup's elements go with them: the ribbon bar
    // leaves its keyboard mode first.
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar != NULL && bar->GetSafeHwnd() != NULL && bar->GetKeyTipLevel() >= 0) {
        const CCmdTarget* target = bar->GetKeyTipTarget();
        const CCmdTarget* back = bar->GetKeyTipReturnLevel();
        const CCmdTarget* shown = m_pCategory != NULL ? static_cast<CCmdTarget*>(m_pCategory) : m_pPanel;
        // The return level counts as well as the target, since stepping back to it would show tips
        // for elements that no longer exist.
        if (shown != NULL && (target == shown || back == shown)) bar->DeactivateKeyboardFocus(FALSE);
    }
    // Sub-menus opened from the copies close with this popup.
    if (CRuzaBaseRibbonElement* dropped = GetDroppedDownElement()) dropped->ClosePopupMenu();
    CRuzaPopupMenuBar::OnDestroy();
}

// ---------------------------------------------------------------- mouse

void CRuzaRibbonPanelMenuBar::OnMouseMove(UINT nFlags, CPoint point) {
    // The guard is set up before the base call, which may already close the popup. A point of (-1,
    // -1) is no position: OnPanelMouseLeave passes it to say that the cursor has left.
    const CRuzaWindowGuard guard(this);
    CRuzaPopupMenuBar::OnMouseMove(nFlags, point);
    if (!guard.IsAlive() || m_pPanel == NULL) return;
    if (m_pCategory != NULL) {
        if (point == CPoint(-1, -1)) {
            m_bTracked = FALSE;
            m_pCategory->HighlightPanel(NULL, point);
            return;
        }
        // While one of its elements has its popup open the highlight stays.
        if (m_pCategory->GetDroppedDown() != NULL) return;
        if (StillAtStart(m_ptStartCursor)) return;
        // Windows sends one WM_MOUSELEAVE for each request, so m_bTracked records that one is due
        // and is cleared when the cursor leaves.
        if (!m_bTracked) TrackMouseLeaveOnce(GetSafeHwnd(), m_bTracked);
        m_pCategory->OnMouseMove(point);
        return;
    }
    if (GetGlobalData().accessibilitySupport && point != CPoint(-1, -1)) {
        const int index = m_pPanel->HitTestEx(point);
        // Setting a timer again under the same id restarts its wait, so a cursor crossing several
        // elements reports a focus only after 500 ms without a change of element.
        if (index >= 0 && index != m_nAccHitIndex) SetTimer(kTimerAccFocus, kPanelMenuAccFocusDelay, NULL);
        m_nAccHitIndex = index;
    }
    // While a sub-menu of a panel popup is open the highlight stays.
    if (m_pPanel->GetDroppedDown() != NULL && !m_pPanel->IsMenuMode()) return;
    if (StillAtStart(m_ptStartCursor)) return;
    if (point == CPoint(-1, -1)) {
        m_bTracked = FALSE;
    } else if (!m_bTracked) {
        TrackMouseLeaveOnce(GetSafeHwnd(), m_bTracked);
        if (!(nFlags & MK_LBUTTON)) {
            // The cursor has come back without the left button held, so it may have been released
            // outside the bar; an element still marked as pressed is let go.
            CRuzaBaseRibbonElement* pressed = m_pPanel->GetPressed();
            if (pressed != NULL) pressed->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
        }
    }
    const BOOL wasHighlighted = m_pPanel->IsHighlighted();
    m_pPanel->Highlight(TRUE, point);
    if (!guard.IsAlive()) return;
    // Only the step from no highlight to some highlight repaints the whole bar from here.
    if (!wasHighlighted) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

LRESULT CRuzaRibbonPanelMenuBar::OnPanelMouseLeave(WPARAM, LPARAM) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect rectClient;
    GetClientRect(&rectClient);
    // A leave message can be out of date when it is handled. If the cursor is back inside, the
    // highlight stays and only m_bTracked is cleared, so that the next move asks for a new leave
    // message.
    if (!rectClient.PtInRect(cursor) && m_pCategory != NULL) {
        const CRuzaWindowGuard guard(this);
        m_pCategory->HighlightPanel(NULL, cursor);
        if (!guard.IsAlive()) return 0;
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    } else if (!rectClient.PtInRect(cursor) && m_pPanel != NULL) {
        const CRuzaWindowGuard guard(this);
        OnMouseMove(0, CPoint(-1, -1));
        if (!guard.IsAlive()) return 0;
        // OnMouseMove can return early, for example while a sub-menu is open or the cursor is
        // still near the start, so the highlight is also taken away directly.
        m_pPanel->Highlight(FALSE, CPoint(-1, -1));
        if (!guard.IsAlive()) return 0;
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    m_bTracked = FALSE;
    return 0;
}

void CRuzaRibbonPanelMenuBar::CloseOpenSubMenuOfButton() {
    CRuzaRibbonButton* dropped = GetDroppedDownButton();
    if (dropped != NULL) dropped->ClosePopupMenu();
}

void CRuzaRibbonPanelMenuBar::OnLButtonDown(UINT nFlags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaPopupMenuBar::OnLButtonDown(nFlags, point);
    if (!guard.IsAlive() || m_pPanel == NULL) return;
    CloseOpenSubMenuOfButton();
    if (!guard.IsAlive()) return;
    // A press ends the start distance; otherwise the move below would be ignored and the element
    // would be pressed without being highlighted first.
    m_ptStartCursor = CPoint(-1, -1);
    OnMouseMove(nFlags, point);
    if (!guard.IsAlive()) return;
    m_pAutoRepeatElement = NULL;
    m_rectAutoRepeat.SetRectEmpty();
    CRuzaBaseRibbonElement* pressed =
        m_pCategory != NULL ? m_pCategory->OnLButtonDown(point) : m_pPanel->MouseButtonDown(point);
    // The press may have closed the popup and freed the bar with it.
    if (!guard.IsAlive()) return;
    m_pAutoRepeatElement = pressed;
    int delay = kPanelMenuAutoRepeatDelay;
    if (pressed != NULL && pressed->IsAutoRepeatMode(delay)) {
        SetTimer(kTimerAutoRepeat, delay, NULL);
        m_bAutoRepeat = TRUE;
        // The rectangle at the time of the press is kept, so OnTimer can tell a cursor that left
        // it from an element that has moved since.
        m_rectAutoRepeat = pressed->GetLayoutRect();
    }
    // A control takes the focus on a click, so that the arrow keys reach it afterwards.
    if (m_bControlMode) SetFocus();
}

void CRuzaRibbonPanelMenuBar::OnLButtonUp(UINT nFlags, CPoint point) {
    // The repeat ends before the release is handled, so no further tick can repeat the command
    // while the click is carried out.
    if (m_bAutoRepeat) {
        KillTimer(kTimerAutoRepeat);
        m_bAutoRepeat = FALSE;
        m_pAutoRepeatElement = NULL;
        m_rectAutoRepeat.SetRectEmpty();
    }
    const CRuzaWindowGuard guard(this);
    CRuzaPopupMenuBar::OnLButtonUp(nFlags, point);
    if (!guard.IsAlive() || m_pPanel == NULL) return;
    // The click may close the popup: bar, panel and the clicked copy go
    // with it, and nothing of them is touched after.
    if (m_pCategory != NULL)
        m_pCategory->OnLButtonUp(point);
    else
        m_pPanel->MouseButtonUp(point);
    if (!guard.IsAlive()) return;
    // The cursor may have moved while the click was handled, so its present position decides the
    // highlight and not the point of the release.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    OnMouseMove(0, cursor);
    if (guard.IsAlive() && m_bControlMode) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CRuzaRibbonPanelMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    const CRuzaWindowGuard guard(this);
    CRuzaPopupMenuBar::OnLButtonDblClk(nFlags, point);
    if (!guard.IsAlive() || m_pPanel == NULL) return;
    // Button menus and the main panel keep their open sub-menu on a double click; the other popups
    // close it first.
    if (IsParentClickKept()) {
        CloseOpenSubMenuOfButton();
        if (!guard.IsAlive()) return;
    }
    CRuzaBaseRibbonElement* element = HitTest(point);
    // Nothing may follow this call, because the double click can close the popup and free the bar.
    if (element != NULL) element->OnLButtonDblClk(point);
}

// Finishes a click on an element: a gallery may take it over, otherwise the command is sent and
// the popup closes. Controls and floaty bars stay open. The order matters, since once the frame is
// destroyed neither the element nor this object may be used.
void CRuzaRibbonPanelMenuBar::OnClickMenuItem(CRuzaBaseRibbonElement* pElement, CPoint) {
    if (pElement == NULL) return;
    {
        // A gallery's popup: the gallery may handle clicks on its
        // sub-items itself (and close the popup with this bar). The panel
        // names it: the popup hangs from its menu icon in the ribbon view.
        CRuzaRibbonPaletteButton* gallery = GetPaletteButton();
        CRuzaRibbonButton* item = DYNAMIC_DOWNCAST(CRuzaRibbonButton, pElement);
        // Clicks on the gallery itself or on one of its icons take the normal path below; only the
        // other buttons in its popup are offered to the gallery.
        if (gallery != NULL && item != NULL && pElement != gallery &&
            !pElement->IsKindOf(RUNTIME_CLASS(CRuzaRibbonPaletteIcon)) && gallery->OnClickPaletteSubItem(item, this))
            return;
    }
    // The pressed and highlighted marks are removed and painted at once, so the element is not
    // left looking pressed while its command is dealt with.
    pElement->SetState(CRuzaBaseRibbonElement::StatePressed, FALSE);
    pElement->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
    if (GetSafeHwnd() != NULL && !pElement->GetLayoutRect().IsRectEmpty()) {
        InvalidateRect(pElement->GetLayoutRect());
        UpdateWindow();
    }
    // The command is posted: its handler runs after this popup is gone.
    const BOOL sent = pElement->NotifyCommand(TRUE);
    // A control stays, whatever the command did.
    if (m_bControlMode) return;
    CRuzaPopupMenu* frame = GetPopupFrame();
    // A floaty bar stays open after a command, so the function ends here. In floaty mode with a
    // frame of another class, the normal closing below still applies.
    if (m_bFloatyMode) {
        CRuzaRibbonFloaty* floaty = DYNAMIC_DOWNCAST(CRuzaRibbonFloaty, frame);
        if (floaty != NULL) {
            if (floaty->IsContextMenuMode()) floaty->Activate();
            return;
        }
    }
    CRuzaRibbonPanelMenu* menu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, frame);
    if (sent && menu != NULL) {
        CRuzaRibbonPanelMenu* parentMenu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, menu->GetParentPopupMenu());
        // With the flag set, the parent's IsAlwaysClose answers TRUE, so a command chosen in a
        // sub-menu can also close the popup it was opened from.
        if (parentMenu != NULL) parentMenu->SetForceClose(TRUE);
    }
    if (IsBackstageView()) {
        // Posted and not sent, so the window closes after this call has returned and not
        // underneath it.
        if (sent) PostMessage(WM_CLOSE);
        return;
    }
    // The frame holding this bar goes, and with it the bar, its panel and
    // the clicked copy: nothing of them is touched after this line.
    if (frame != NULL) frame->DestroyWindow();
}

// Turns changes of highlight into changes of sub-menu. An open sub-menu is usually not closed at
// once but noted in m_pClosingElement for one timer, while the next element with a menu waits in
// m_pPendingElement for another. The delay lets the cursor cross a neighbouring item on its way
// into the sub-menu without losing it.
void CRuzaRibbonPanelMenuBar::OnChangeHighlighted(CRuzaBaseRibbonElement* pHighlighted) {
    if (m_pPanel == NULL || !m_pPanel->IsMenuMode() || GetSafeHwnd() == NULL) return;
    CRuzaRibbonButton* open = DYNAMIC_DOWNCAST(CRuzaRibbonButton, m_pPanel->GetDroppedDown());
    // A lost highlight does not close an open sub-menu, because the cursor may just have moved
    // into it.
    if (open != NULL && pHighlighted == NULL) return;
    BOOL changed = open != pHighlighted;
    // The element is the same, but the cursor has left its separate menu area for the command
    // part, which counts as a change too.
    if (!changed && open != NULL && !open->GetMenuRect().IsRectEmpty() && !open->IsMenuAreaHighlighted())
        changed = TRUE;
    const CRuzaWindowGuard guard(this);
    if (changed) {
        if (open != NULL) {
            // Here the old sub-menu closes without delay. The timer and the closing mark are
            // cleared first, so a later tick cannot try to close it again.
            if (CRuzaToolBar::IsCustomizeMode() || m_bInKeyNavigation) {
                KillTimer(kTimerDelayedClose);
                m_pClosingElement = NULL;
                open->ClosePopupMenu();
                if (!guard.IsAlive()) return;
                ActivateParentPopup();
            } else {
                m_pClosingElement = open;
                open->SetDelayedMenuPending(TRUE);
                // Due one millisecond before the opening timer: with a show delay of 400, closing
                // is set to 399 and opening to 400. If the opening tick is handled first, it
                // closes the old sub-menu itself.
                SetTimer(kTimerDelayedClose, std::max(1, GetMenuShowDelay() - 1), NULL);
                open->Redraw();
            }
        }
        if (pHighlighted != NULL && pHighlighted->HasMenu()) {
            StopDelayedMenuTimer();
            m_pPendingElement = pHighlighted;
            CRuzaRibbonButton* pending = DYNAMIC_DOWNCAST(CRuzaRibbonButton, pHighlighted);
            // The highlight is still on the element whose sub-menu is about to close. Without a
            // separate menu area, or with the cursor inside it, the sub-menu is kept; over the
            // command part the ordinary opening timer is started.
            if (pHighlighted == m_pClosingElement) {
                CPoint cursor;
                ::GetCursorPos(&cursor);
                ScreenToClient(&cursor);
                const CRect rectMenu = pending != NULL ? pending->GetMenuRect() : CRect();
                if (pending == NULL || rectMenu.IsRectEmpty() || rectMenu.PtInRect(cursor)) {
                    RestoreDelayedSubMenu();
                    m_pPendingElement = NULL;
                } else {
                    SetTimer(kTimerDelayedOpen, std::max(1, GetMenuShowDelay()), NULL);
                }
            } else {
                SetTimer(kTimerDelayedOpen, std::max(1, GetMenuShowDelay()), NULL);
            }
        }
        CRuzaRibbonPanelMenu* menu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, GetPopupFrame());
        if (menu != NULL) {
            // A highlight in this popup shows that the cursor has arrived here, so a parent bar
            // that had marked this popup for closing takes the mark back.
            CRuzaRibbonPanelMenuBar* parentBar = menu->GetParentRibbonMenuBar();
            if (parentBar != NULL && parentBar->m_pClosingElement == menu->GetParentRibbonElement())
                parentBar->RestoreDelayedSubMenu();
            if (menu->GetParentRibbonElement() != NULL)
                menu->GetParentRibbonElement()->OnPopupHighlightChanged(this, pHighlighted);
        }
    } else if (pHighlighted != NULL && pHighlighted == m_pClosingElement) {
        // The highlight is back on the element whose sub-menu is still open, so the planned
        // closing is called off.
        if (CRuzaRibbonButton* closing = DYNAMIC_DOWNCAST(CRuzaRibbonButton, m_pClosingElement))
            closing->SetDelayedMenuPending(FALSE);
        m_pClosingElement = NULL;
        KillTimer(kTimerDelayedClose);
    }
    // The block for changes is not entered without a highlight, since the open button is NULL as
    // well by this point; the element that opened this popup is therefore told here.
    if (pHighlighted == NULL) {
        CRuzaRibbonPanelMenu* menu = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, GetPopupFrame());
        if (menu != NULL && menu->GetParentRibbonElement() != NULL)
            menu->GetParentRibbonElement()->OnPopupHighlightChanged(this, NULL);
    }
}

// Does at once what the closing timer would do later. The member is cleared before ClosePopupMenu,
// because closing can lead back into this bar, which must not find the element still marked.
void CRuzaRibbonPanelMenuBar::CloseDelayedSubMenu() {
    if (m_pClosingElement == NULL) return;
    KillTimer(kTimerDelayedClose);
    CRuzaBaseRibbonElement* closing = m_pClosingElement;
    m_pClosingElement = NULL;
    if (CRuzaRibbonButton* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, closing))
        button->SetDelayedMenuPending(FALSE);
    closing->ClosePopupMenu();
}

// Keeps a sub-menu that was about to close and moves the highlight back to its element, with the
// element's top left corner as the point to hit.
void CRuzaRibbonPanelMenuBar::RestoreDelayedSubMenu() {
    if (m_pClosingElement == NULL || m_pPanel == NULL) return;
    CRuzaBaseRibbonElement* closing = m_pClosingElement;
    if (CRuzaRibbonButton* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, closing))
        button->SetDelayedMenuPending(FALSE);
    // Cleared before Highlight is called, so that handling the new highlight does not find a
    // closing still planned.
    m_pClosingElement = NULL;
    KillTimer(kTimerDelayedClose);
    CRuzaBaseRibbonElement* highlighted = m_pPanel->GetHighlighted();
    m_pPanel->Highlight(TRUE, closing->GetLayoutRect().TopLeft());
    if (m_pPanel->GetHighlighted() != highlighted) {
        InvalidateRect(closing->GetLayoutRect());
        if (highlighted != NULL) InvalidateRect(highlighted->GetLayoutRect());
        UpdateWindow();
    }
}

void CRuzaRibbonPanelMenuBar::OnTimer(UINT_PTR nIDEvent) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const CRuzaWindowGuard guard(this);
    switch (nIDEvent) {
    case kTimerDelayedOpen: {
        // Windows timers repeat until they are killed, so the opening, closing and focus timers
        // are ended on their first tick; the auto-repeat timer runs on.
        KillTimer(kTimerDelayedOpen);
        if (m_pToolTip != NULL && m_pToolTip->GetSafeHwnd() != NULL) m_pToolTip->ShowWindow(SW_HIDE);
        // The cursor is back on the element whose sub-menu is still open, so no other sub-menu
        // replaces it.
        if (m_pClosingElement != NULL && m_pClosingElement->GetLayoutRect().PtInRect(cursor)) return;
        CloseDelayedSubMenu();
        if (!guard.IsAlive()) return;
        CRuzaBaseRibbonElement* pending = m_pPendingElement;
        m_pPendingElement = NULL;
        // The highlight may have moved on during the delay; an element that lost it no longer
        // opens its sub-menu.
        if (pending != NULL && pending->IsHighlighted()) pending->OnShowPopupMenu();
        return;
    }
    case kTimerDelayedClose: {
        KillTimer(kTimerDelayedClose);
        // A cursor that has returned to the element leaves its sub-menu open.
        if (m_pClosingElement == NULL || m_pClosingElement->GetLayoutRect().PtInRect(cursor)) return;
        CRuzaBaseRibbonElement* closing = m_pClosingElement;
        m_pClosingElement = NULL;
        if (CRuzaRibbonButton* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, closing))
            button->SetDelayedMenuPending(FALSE);
        closing->ClosePopupMenu();
        if (!guard.IsAlive()) return;
        ActivateParentPopup();
        return;
    }
    case kTimerAccFocus: {
        KillTimer(kTimerAccFocus);
        CRect rectClient;
        GetClientRect(&rectClient);
        if (m_pPanel == NULL || !rectClient.PtInRect(cursor)) return;
        CRuzaBaseRibbonElement* element = HitTest(cursor);
        CRuzaRibbonElementArray visible;
        m_pPanel->GetVisibleElements(visible);
        for (INT_PTR i = 0; i < visible.GetSize(); ++i) {
            // Over an empty spot the element is NULL and matches no entry, so nothing is reported.
            if (visible[i] != element) continue;
            element->GetAccData(this, m_AccData);
            // Accessible child ids start at 1, because 0 stands for the window's own object: the
            // first visible element is child 1.
            GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), OBJID_CLIENT, (LONG)i + 1);
        }
        return;
    }
    case kTimerAutoRepeat: {
        if (m_pAutoRepeatElement == NULL) {
            KillTimer(kTimerAutoRepeat);
            m_bAutoRepeat = FALSE;
            return;
        }
        if (m_rectAutoRepeat.PtInRect(cursor)) {
            // The cursor is still where the press was made, but the element may have moved away,
            // as it can when the repeat scrolls. That tick is skipped and the timer runs on.
            if (m_pAutoRepeatElement->GetLayoutRect().PtInRect(cursor)) {
                if (!m_pAutoRepeatElement->OnAutoRepeat()) {
                    // FALSE can also come back because the repeated action closed the popup, so
                    // the guard is asked before any member is touched.
                    if (!guard.IsAlive()) return;
                    KillTimer(kTimerAutoRepeat);
                    m_bAutoRepeat = FALSE;
                }
            }
        } else {
            // Leaving the rectangle ends the repeat for good; coming back with the button still
            // held does not start it again.
            m_pAutoRepeatElement = NULL;
            KillTimer(kTimerAutoRepeat);
            m_bAutoRepeat = FALSE;
            m_rectAutoRepeat.SetRectEmpty();
        }
        return;
    }
    default:
        CRuzaPopupMenuBar::OnTimer(nIDEvent);
    }
}

// ---------------------------------------------------------------- keys

BOOL CRuzaRibbonPanelMenuBar::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        // A control walks its elements with the arrows, Home and End; Tab
        // leaves it as in a dialog. A popup's Tab walks its elements.
        const UINT vk = (UINT)pMsg->wParam;
        const BOOL offered = m_bControlMode ? vk == VK_END || vk == VK_HOME || vk == VK_LEFT || vk == VK_UP ||
                                                  vk == VK_RIGHT || vk == VK_DOWN
                                            : vk == VK_TAB;
        // A key that OnKey does not take goes on through the ordinary translation below.
        if (offered && OnKey(vk)) return TRUE;
    }
    // ---- ribbon edits: a click away from an edit that has the focus gives it back
    if (pMsg->message == WM_LBUTTONDOWN) {
        // FromHandlePermanent gives NULL for a window without a lasting MFC object, and the cast
        // passes NULL on, so a focus in some other kind of window is ignored.
        auto* pEditWnd = DYNAMIC_DOWNCAST(CRuzaRibbonEditCtrl, CWnd::FromHandlePermanent(::GetFocus()));
        if (pEditWnd != NULL && pEditWnd->GetOwner() != NULL) {
            CPoint point;
            ::GetCursorPos(&point);
            ScreenToClient(&point);
            const CRuzaWindowGuard guard(this);
            pEditWnd->GetOwner()->OnClickOutside(point);
            // The popup has closed and this object may be gone; TRUE keeps the message from being
            // sent on to its window.
            if (!guard.IsAlive()) return TRUE;
        }
    }
    // ---- end of ribbon edits
    // The bar's own mouse messages reach the tooltip from WindowProc, after
    // it re-arms the tool: the toolbar's relay is skipped for them (the
    // popup menu bar adds nothing to the toolbar's PreTranslateMessage).
    if (pMsg->hwnd == GetSafeHwnd() && CRuzaRibbonToolTips::IsClientMouseMessage(pMsg->message))
        return CRuzaBaseToolBar::PreTranslateMessage(pMsg);
    return CRuzaPopupMenuBar::PreTranslateMessage(pMsg);
}

BOOL CRuzaRibbonPanelMenuBar::OnKey(UINT vk) {
    if (((::GetKeyState(VK_SHIFT) & 0x8000) && vk == VK_F10) || vk == VK_APPS) {
        // (-1, -1) is the position Windows itself uses for a context menu asked for by key;
        // OnContextMenu then takes the focused element.
        OnContextMenu(this, CPoint(-1, -1));
        return TRUE;
    }
    // Key tips shown inside the popup take their keys first.
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar != NULL) {
        const CRuzaWindowGuard guard(this);
        if (bar->ProcessKey((int)vk)) return TRUE;
        // The key counts as used when handling it closed the popup, even though the ribbon
        // answered FALSE.
        if (!guard.IsAlive()) return TRUE;
    }
    // A shown category walks its panels' elements itself.
    if (m_pCategory != NULL) {
        if (vk == VK_TAB && m_pCategory->GetDroppedDown() != NULL) return FALSE;
        // The object stays alive until the function returns, so it covers the whole OnKey call.
        CRuzaDisableMenuAnimation noAnimation;
        return m_pCategory->OnKey(vk);
    }
    if (m_pPanel == NULL) return FALSE;
    CRuzaDisableMenuAnimation noAnimation;
    // Sub-menus switched by keys close at once (OnChangeHighlighted).
    const CRuzaWindowGuard guard(this);
    // OnChangeHighlighted reads this flag while the panel handles the key. It is reset only if the
    // bar has outlived the call.
    m_bInKeyNavigation = TRUE;
    const BOOL handled = m_pPanel->OnKey(vk);
    if (guard.IsAlive()) m_bInKeyNavigation = FALSE;
    return handled;
}

void CRuzaRibbonPanelMenuBar::OnSetFocus(CWnd* pOldWnd) {
    // A control keeps the focus as a dialog's control does: the window it
    // came from is not remembered for giving it back.
    if (m_bControlMode) {
        CWnd::OnSetFocus(pOldWnd);
        return;
    }
    CRuzaPopupMenuBar::OnSetFocus(pOldWnd);
}

void CRuzaRibbonPanelMenuBar::OnContextMenu(CWnd* pWnd, CPoint point) {
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL || IsBackstageView()) return;
    CRuzaRibbonPaletteButton* gallery = GetPaletteButton();
    if (gallery != NULL && gallery->GetParentControl() != NULL) return;
    CRuzaPopupMenu* popup = GetPopupFrame();
    CRuzaBaseRibbonElement* opener = popup != NULL ? popup->GetParentRibbonElement() : NULL;
    if (opener != NULL && opener->IsFloatyMode()) return;
    // The repeat is stopped before the menu comes up; otherwise its timer could go on repeating
    // the element's action underneath.
    if (m_bAutoRepeat) {
        KillTimer(kTimerAutoRepeat);
        m_bAutoRepeat = FALSE;
        m_pAutoRepeatElement = NULL;
        m_rectAutoRepeat.SetRectEmpty();
    }
    if (!m_bAllowContextMenu || (::GetKeyState(VK_LBUTTON) & 0x8000) || (m_bFloatyMode && !m_bQuickAccessOverflow))
        return;
    if (CRuzaRibbonButton* dropped = GetDroppedDownButton()) dropped->ClosePopupMenu();
    // A sub-menu still waiting for its delay would otherwise open on top of the context menu.
    StopDelayedMenuTimer();
    CRuzaBaseRibbonElement* element = NULL;
    // The menu was asked for by key, so it is placed at the focused element's top left corner.
    // Without a focused element the point stays (-1, -1) and the element NULL.
    if (point == CPoint(-1, -1)) {
        element = GetFocusedElement();
        if (element != NULL) {
            CRect rect = element->GetRect();
            ClientToScreen(rect);
            point = rect.TopLeft();
        }
    } else {
        CPoint client = point;
        ScreenToClient(&client);
        element = HitTest(client);
    }
    bar->OnShowRibbonContextMenu(this, point.x, point.y, element);
}

// ---------------------------------------------------------------- command update and accessibility

void CRuzaRibbonPanelMenuBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    // A shown category updates its elements; its bar's panel is empty.
    if (m_pCategory != NULL || m_pPanel != NULL) {
        m_bLayoutDirty = TRUE;  // texts may change
        m_bGalleryMeasured = FALSE;
        CRuzaRibbonCmdUI state;
        // In a CCmdUI, m_pOther names the window whose items are being updated when they do not
        // belong to a menu.
        state.m_pOther = this;
        const CRuzaWindowGuard guard(this);
        if (m_pCategory != NULL)
            m_pCategory->OnUpdateCmdUI(&state, target, disableIfNoHandler);
        else
            m_pPanel->OnUpdateCmdUI(&state, target, disableIfNoHandler);
        // Update handlers are code outside this bar and can close the popup, so its members are
        // read again only if it is still alive.
        if (!guard.IsAlive()) return;
    }
    // A popup opened while key tips were shown shows its own, once its
    // elements are up to date.
    if (!disableIfNoHandler || !m_bShowKeyTipsOnUpdate) return;
    // Cleared before the tips are shown, so one opening of the popup shows them once and later
    // updates leave them alone.
    m_bShowKeyTipsOnUpdate = FALSE;
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL) return;
    if (m_pCategory != NULL) {
        bar->ShowKeyTips(m_pCategory, FALSE);
    } else if (m_pPanel != NULL) {
        // While one of the panel's elements has its own popup open, the panel's tips are left out.
        if (m_pPanel->GetDroppedDown() == NULL) bar->ShowKeyTips(m_pPanel, FALSE);
    }
    CRuzaPopupMenu::UpdateAllShadows();
}

// The accessible children: the visible elements of the shown category,
// followed by those of the panel (empty in category mode).
void CRuzaRibbonPanelMenuBar::GetAccElements(CRuzaRibbonElementArray& category, CRuzaRibbonElementArray& panel) const {
    if (m_pCategory != NULL) m_pCategory->GetVisibleElements(category);
    if (m_pPanel != NULL) m_pPanel->GetVisibleElements(panel);
}

HRESULT CRuzaRibbonPanelMenuBar::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL || (m_pPanel == NULL && m_pCategory == NULL)) return E_INVALIDARG;
    CRuzaRibbonElementArray category, panel;
    GetAccElements(category, panel);
    *pcountChildren = (long)(m_pCategory != NULL ? category.GetSize() : panel.GetSize());
    return S_OK;
}

HRESULT CRuzaRibbonPanelMenuBar::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    pvarChild->vt = VT_I4;
    // The bar itself is the answer in advance; it stands when the point hits no element.
    pvarChild->lVal = CHILDID_SELF;
    CPoint point(xLeft, yTop);
    // Accessibility clients pass screen coordinates, while HitTest works in client coordinates.
    ScreenToClient(&point);
    CRuzaBaseRibbonElement* element = HitTest(point);
    if (element == NULL) return S_OK;
    CRuzaRibbonElementArray category, panel;
    GetAccElements(category, panel);
    // Joined in the order that child ids follow: an element's id is its index in this list plus 1.
    category.Append(panel);
    pvarChild->lVal = 1;
    for (INT_PTR i = 0; i < category.GetSize(); ++i)
        if (category[i] == element) {
            pvarChild->lVal = (long)i + 1;
            break;
        }
    element->GetAccData(this, m_AccData);
    return S_OK;
}

BOOL CRuzaRibbonPanelMenuBar::UpdateAccChildData(long childId) {
    // Cleared first, so an id that matches no child does not leave the previous child's data
    // behind. Ids start at 1: id 3 reads index 2.
    m_AccData.Clear();
    CRuzaRibbonElementArray category, panel;
    GetAccElements(category, panel);
    if (childId >= 1 && childId <= category.GetSize()) return category[childId - 1]->GetAccData(this, m_AccData);
    // Reached when the category's list did not contain the id. With a category shown the panel is
    // empty, so an id that is too high ends in FALSE.
    if (childId < 1 || childId > panel.GetSize()) return FALSE;
    return panel[childId - 1]->GetAccData(this, m_AccData);
}
