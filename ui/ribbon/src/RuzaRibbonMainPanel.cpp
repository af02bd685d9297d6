// The application menu panel: layout of the commands, the element on their
// right and the bottom row, its painting, the application button drawn over
// the open menu, and the search through the bar's commands.
#include "ui/ribbon/RuzaRibbonMainPanel.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCmdUI.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonRecentFilesList.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/ribbon/ZOROZevuziRearchBox.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Lays out, paints and searches the panel that fills the application menu. One element array holds
// four runs in a fixed order: commands, the optional element on the right, the bottom row, and
// search results at the tail; the counters that split it must change together with it. A full
// Reposition() sizes m_rectMenuElements first, since the right element and the bottom row are
// placed from it. OnSearch() then swaps the commands for temporary copies of the bar's elements
// and lays them out inside the frame that the last full layout left. Painting and hit testing work
// from the stored rectangles.
IMPLEMENT_DYNCREATE(CRuzaRibbonMainPanel, CRuzaRibbonPanel)

namespace {
const int kBackstageItemMargin = 6;   // backstage buttons with sub-items
// An item without sub-items is measured this much wider and then inset by kBackstageItemMargin on
// both sides, so this value has to stay twice that margin.
const int kBackstageItemExtra = 12;   // backstage buttons without
const int kBottomButtonExtra = 3;     // bottom row: added to each width
const int kBottomButtonGap = 4;       // bottom row: between buttons
}  // namespace

CRuzaRibbonMainPanel::CRuzaRibbonMainPanel() : CRuzaRibbonPanel(_T(""), NULL, TRUE) {
    m_bMenuMode = TRUE;
    m_rectMenuElements.SetRectEmpty();
    m_rectCleared.SetRectEmpty();
}

CRuzaRibbonMainPanel::~CRuzaRibbonMainPanel() = default;

// The number of commands is also the index just past the last one. With 5 commands, an element on
// the right and 2 bottom buttons the array holds 8 elements, and 8 - 2 - 0 - 1 gives 5.
int CRuzaRibbonMainPanel::GetMenuElementsCount() const {
    return GetCount() - m_nBottomElementsCount - m_nSearchResults - (m_pElementOnRight != NULL ? 1 : 0);
}

// ---------------------------------------------------------------- filling

BOOL CRuzaRibbonMainPanel::Insert(CRuzaBaseRibbonElement* element, int index) {
    // An index of -1 appends after the last command, which is still ahead of the element on the
    // right.
    if (index == -1) index = GetMenuElementsCount();
    // Commands stay before the element on the right and the bottom row.
    if (index < 0 || index > GetMenuElementsCount()) return FALSE;
    return CRuzaRibbonPanel::Insert(element, index);
}

// Takes a single element, at a non-negative width. It is inserted before the bottom row, and
// m_pElementOnRight is set only after the insert has succeeded, because GetMenuElementsCount()
// subtracts one as soon as the pointer is set.
BOOL CRuzaRibbonMainPanel::AddToRight(CRuzaBaseRibbonElement* element, int width) {
    if (m_pElementOnRight != NULL || width < 0) return FALSE;
    if (!CRuzaRibbonPanel::Insert(element, GetMenuElementsCount())) return FALSE;
    m_pElementOnRight = element;
    m_nRightWidth = width;
    return TRUE;
}

// The new element goes after the present bottom row but before any search results, which have to
// stay at the tail. The counter grows only on success, or the split of the array would shift by
// one.
BOOL CRuzaRibbonMainPanel::AddToBottom(CRuzaBaseRibbonElement* element) {
    if (!CRuzaRibbonPanel::Insert(element, GetCount() - m_nSearchResults)) return FALSE;
    ++m_nBottomElementsCount;
    return TRUE;
}

// The search box is counted as a bottom element, though LayoutBottomRow() places it apart from the
// buttons. On failure the box is still owned here and is deleted. The minimum width of the
// commands can only be raised by this call: with 200 set and 150 passed it stays 200.
BOOL CRuzaRibbonMainPanel::AddSearchBox(int minCommandsWidth) {
    if (m_pSearchBox != NULL || minCommandsWidth < 0) return FALSE;
    auto* box = new CZOROZevuziRearchBox;
    if (!AddToBottom(box)) {
        delete box;
        return FALSE;
    }
    m_pSearchBox = box;
    m_nCommandsMinWidth = std::max(m_nCommandsMinWidth, minCommandsWidth);
    return TRUE;
}

BOOL CRuzaRibbonMainPanel::SetCommandsMinWidth(int width) {
    if (width < 0) return FALSE;
    m_nCommandsMinWidth = width;
    return TRUE;
}

void CRuzaRibbonMainPanel::CopyFrom(const CRuzaRibbonPanel& s) {
    CRuzaRibbonPanel::CopyFrom(s);
    // A source of another panel class gives just what the base class copies.
    const auto* src = DYNAMIC_DOWNCAST(CRuzaRibbonMainPanel, const_cast<CRuzaRibbonPanel*>(&s));
    if (src == NULL || src == this) return;
    m_nBottomElementsCount = src->m_nBottomElementsCount;
    m_nTopMargin = src->m_nTopMargin;
    m_pMainButton = src->m_pMainButton;
    m_nCommandsMinWidth = src->m_nCommandsMinWidth;
    m_bSearchEnabledOnly = src->m_bSearchEnabledOnly;
    m_nRightWidth = src->m_nRightWidth;
    // The same places in the copied array.
    m_pElementOnRight = NULL;
    m_pSearchBox = NULL;
    // The two pointers must lead to this panel's own elements, so they are looked up by position
    // in the source and read back at the same position here. This has to come before the copied
    // results are dropped, while both arrays still match.
    const int right = src->GetIndex(src->m_pElementOnRight);
    if (right >= 0) m_pElementOnRight = GetElement(right);
    const int search = src->GetIndex(src->m_pSearchBox);
    if (search >= 0) m_pSearchBox = DYNAMIC_DOWNCAST(CZOROZevuziRearchBox, GetElement(search));
    // The recent files refill themselves from the current lists at the
    // copy's first layout.
    if (auto* list = DYNAMIC_DOWNCAST(CRuzaRibbonRecentFilesList, m_pElementOnRight)) list->RemoveAll();
    // A copy holds no search results of its source.
    m_nSearchResults = 0;
    m_bSearchMode = FALSE;
    const int results = src->m_nSearchResults;
    // The results are the last elements of the array, so taking them from the end leaves the
    // positions of all the others unchanged.
    for (int i = 0; i < results && GetCount() > 0; ++i) {
        CRuzaBaseRibbonElement* copy = GetElement(GetCount() - 1);
        m_arElements.RemoveAt(GetCount() - 1);
        copy->SetOwnerContainer(NULL);
        delete copy;
    }
}

// ---------------------------------------------------------------- layout

void CRuzaRibbonMainPanel::RecalcWidths(CDC* pDC, int) {
    // The text is cleared before measuring, so that the menu is sized with an empty search box.
    if (m_pSearchBox != NULL) m_pSearchBox->SetEditText(CString());
    m_arWidths.RemoveAll();
    m_nCurrWidthIndex = 0;
    m_bSuspendWidthMap = TRUE;
    // The huge rectangle lets the content decide its own size. A single width is recorded, as this
    // panel has no narrower layouts to choose from.
    Reposition(pDC, CRect(0, 0, 32767, 32767));
    m_arWidths.Add(m_nFullWidth);
    m_bSuspendWidthMap = FALSE;
    m_bLayoutOnly = FALSE;
}

// Stacks the commands, or the results in search mode, from y downwards and returns the y below the
// last one. It takes two passes: the first measures each element and finds the widest, the second
// stretches them all to that common width.
int CRuzaRibbonMainPanel::LayoutCommands(CDC* pDC, const CRect& rect, int y) {
    const BOOL backstage = IsBackstageView();
    const int xm = m_nXMargin;
    const int ym = m_nYMargin;
    const int hs = m_nHorzOffset;
    const int n = GetMenuElementsCount();
    CSize large(0, 0);
    if (m_pParent != NULL) large = m_pParent->GetImageSize(TRUE);
    const int imageWidth = large.cx;
    // The commands give up their rectangles during a search, so they are neither painted nor hit
    // while the results take their place.
    if (m_bSearchMode)
        for (int i = 0; i < n; ++i) m_arElements[i]->SetRect(CRect(0, 0, 0, 0));
    const int first = m_bSearchMode ? GetCount() - m_nSearchResults : 0;
    const int last = m_bSearchMode ? GetCount() : n;
    int w = m_nCommandsMinWidth;
    for (int i = first; i < last; ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        const BOOL backstageItem = element->IsBackstageViewMode();
        if (backstageItem && element->HasSubitems()) element->SetExtraMarginX(kBackstageItemMargin);
        element->OnCalcTextSize(pDC);
        element->SetTextAlwaysOnRight(TRUE);
        CSize size = element->GetSize(pDC);
        // An element that reports no size takes no room in the column, and its empty rectangle
        // makes the second pass skip it.
        if (size == CSize(0, 0)) {
            element->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        if (backstageItem && !element->HasSubitems()) size.cx += kBackstageItemExtra;
        // A result that would reach below the commands frame gets an empty rectangle, since the
        // menu does not grow during a search.
        CRect r(CPoint(rect.left - hs + xm, rect.top + y + ym), size);
        if (m_bSearchMode && r.bottom > m_rectMenuElements.bottom)
            r.SetRect(0, 0, 0, 0);
        else if (backstageItem && !element->HasSubitems())
            r.DeflateRect(kBackstageItemMargin, 0);
        element->SetRect(r);
        w = std::max<int>(w, size.cx);
        y += size.cy + (backstage ? 2 : 0);
    }
    // With m_nXMargin at 2 and a widest element of 150, w becomes 154 and the full width 158. A
    // layout-only pass leaves both the frame and the full width alone.
    w += 2 * xm;
    if (!m_bLayoutOnly) {
        m_rectMenuElements.right = m_rectMenuElements.left + w;
        if (!backstage) {
            m_rectMenuElements.bottom = y + ym;
            m_rectMenuElements.InflateRect(1, 1);
        } else {
            m_rectMenuElements.right += 2 * xm;
        }
        m_nFullWidth = w + 2 * xm;
    }
    for (int i = first; i < last; ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (element->GetLayoutRect().IsRectEmpty()) continue;
        CRect rect = element->GetLayoutRect();
        // For w = 200 a backstage item without sub-items starts 6 pixels in and is 188 wide, which
        // leaves 6 pixels free on its right too. Results run to the right edge of the frame
        // instead, because w was measured from the results and not from the commands.
        if (!m_bSearchMode)
            rect.right =
                rect.left + w - (element->IsBackstageViewMode() && !element->HasSubitems() ? kBackstageItemExtra : 0);
        else
            rect.right = m_rectMenuElements.right;
        // Separators start at the text, past the image column.
        if (imageWidth > 0 && element->IsKindOf(RUNTIME_CLASS(CZOROZevuziReparator))) rect.left += imageWidth + 4;
        element->SetRect(rect);
    }
    return y;
}

// Places the element beside the commands. It needs m_rectMenuElements as LayoutCommands() left it,
// and may lower its bottom edge, so the bottom row has to be laid out later.
void CRuzaRibbonMainPanel::LayoutElementOnRight(CDC* pDC) {
    CRuzaBaseRibbonElement* element = m_pElementOnRight;
    auto* list = DYNAMIC_DOWNCAST(CRuzaRibbonRecentFilesList, element);
    // An empty list is filled before it is measured; this is also how a copied panel gets its
    // recent files back after CopyFrom() has emptied the list.
    if (list != NULL && list->GetCount() == 0) list->FillList();
    element->SetInitialMode(FALSE);
    element->OnCalcTextSize(pDC);
    const CSize size = element->GetSize(pDC);
    const double scale = GetGlobalData().GetImageScale();
    // The requested width follows the image scale, so 300 at a scale of 1.25 becomes 375. The
    // element's own width wins when it is larger.
    const int wanted = scale != 1.0 ? (int)(m_nRightWidth * scale) : m_nRightWidth;
    const int width = std::max<int>(wanted, size.cx);
    if (m_rectMenuElements.Height() < size.cy && !IsBackstageView())
        m_rectMenuElements.bottom = m_rectMenuElements.top + size.cy;
    CRect r(m_rectMenuElements.right, m_rectMenuElements.top, m_rectMenuElements.right + width,
            m_rectMenuElements.bottom);
    // A recent files list keeps the full height.
    if (!element->IsKindOf(RUNTIME_CLASS(CRuzaRibbonRecentFilesList))) r.DeflateRect(0, 1);
    element->SetRect(r);
    if (!m_bLayoutOnly) m_nFullWidth += width;
}

// Fills the row from the right edge leftwards and wraps when it runs out of room. The y passed in
// is replaced, because the row starts below the commands frame, which the element on the right may
// have made taller than the commands.
int CRuzaRibbonMainPanel::LayoutBottomRow(CDC* pDC, const CRect& rect, int y) {
    const int xm = m_nXMargin;
    const int ym = m_nYMargin;
    int x = rect.left + m_nFullWidth - xm;
    int rowHeight = 0;
    y = m_rectMenuElements.bottom + ym;
    int leftLimit = rect.left + xm;
    if (m_pSearchBox != NULL) {
        m_pSearchBox->OnCalcTextSize(pDC);
        int indent = 0;
        // The indent makes up what the panel margin lacks to 4 pixels: a margin of 1 gives 3, a
        // margin of 4 or more gives 0.
        if (m_pParent != NULL)
            indent = std::max(0, 4 - CRuzaVisualManager::GetInstance()->GetRibbonPanelMargin(m_pParent));
        const int width = m_rectMenuElements.Width() - indent;
        m_pSearchBox->SetWidth(width);
        const int height = m_pSearchBox->GetSize(pDC).cy;
        m_pSearchBox->SetRect(
            CRect(m_rectMenuElements.left + indent, y, m_rectMenuElements.left + indent + width, y + height));
        rowHeight = std::max(rowHeight, height);
        leftLimit = m_rectMenuElements.left + width;
    }
    for (int j = 0; j < m_nBottomElementsCount; ++j) {
        // The walk starts at the last bottom element, so the one added last ends up rightmost.
        CRuzaBaseRibbonElement* element = m_arElements[GetCount() - j - 1 - m_nSearchResults];
        if (element == m_pSearchBox) continue;
        element->OnCalcTextSize(pDC);
        CSize size = element->GetSize(pDC);
        if (size == CSize(0, 0)) {
            element->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        size.cx += kBottomButtonExtra;
        // With x at 300, a button 80 wide takes 217 to 300 and the next one ends at 213. Once it
        // would cross the left limit it moves to a new row, where the full width is free because
        // the search box stands in the first row alone.
        if (x - size.cx < leftLimit) {
            // A new row, again from the right.
            x = rect.left + m_nFullWidth - xm;
            y += rowHeight;
            rowHeight = 0;
            leftLimit = rect.left + xm;
        }
        element->SetRect(CRect(x - size.cx, y, x, y + size.cy));
        rowHeight = std::max<int>(rowHeight, size.cy);
        x = element->GetLayoutRect().left - kBottomButtonGap;
    }
    return y + rowHeight;
}

// Runs the steps in the order they depend on each other: frame, commands, element on the right,
// bottom row. With m_bLayoutOnly set only the elements move, while m_rect and the full width keep
// their values.
void CRuzaRibbonMainPanel::Reposition(CDC* pDC, const CRect& rect) {
    const BOOL backstage = IsBackstageView();
    const int xm = m_nXMargin;
    const int ym = m_nYMargin;
    const int vs = m_nScrollOffset;
    m_nContentHeight = 0;
    // Results start at the top of the kept frame. In the backstage view the commands start higher
    // by the scroll offset, which is what scrolls them.
    int y = m_bSearchMode ? m_rectMenuElements.top : m_nTopMargin - (backstage ? vs : 0);
    if (!m_bLayoutOnly) {
        m_rectMenuElements = rect;
        m_rectMenuElements.OffsetRect(-m_nHorzOffset, 0);
        if (!backstage) {
            m_rectMenuElements.DeflateRect(xm, ym);
            m_rectMenuElements.top += m_nTopMargin;
        }
    }
    y = LayoutCommands(pDC, rect, y);
    if (m_pElementOnRight != NULL && !m_bSearchMode) LayoutElementOnRight(pDC);
    if (m_nBottomElementsCount > 0 && !m_bSearchMode)
        y = LayoutBottomRow(pDC, rect, y);
    else if (m_nBottomElementsCount == 0)
        y += GetGlobalData().textHeight;
    // Elements with inner parts, such as a gallery with its icons, place them from their rectangle
    // here, so this must wait until every rectangle is final.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->OnAfterChangeRect(pDC);
    // Adding the scroll offset back keeps the backstage content height the same at every scroll
    // position.
    m_nContentHeight = y + vs;
    if (m_bLayoutOnly) return;
    m_rect = rect;
    // The menu shrinks to its content, while the backstage view keeps the whole rectangle it was
    // given.
    if (!backstage) {
        m_rect.bottom = rect.top + y + ym;
        m_rect.right = rect.left + m_nFullWidth + xm;
    } else {
        m_nFullWidth = rect.Width();
        m_rectMenuElements.bottom = rect.bottom + 3;
    }
}

// The commands area, widened to the right edge of the element beside it when that element is laid
// out.
CRect CRuzaRibbonMainPanel::GetCommandsFrame() const {
    CRect frame = m_rectMenuElements;
    if (m_pElementOnRight != NULL && !m_pElementOnRight->GetLayoutRect().IsRectEmpty())
        frame.right = m_pElementOnRight->GetLayoutRect().right;
    return frame;
}

// Offers the area of the element on the right as the place for a command's popup; FALSE means
// there is no such element and rect is left untouched.
BOOL CRuzaRibbonMainPanel::GetPreferedMenuLocation(CRect& rect) {
    if (m_pElementOnRight == NULL) return FALSE;
    rect = m_pElementOnRight->GetLayoutRect();
    rect.DeflateRect(1, 1);
    int shrink = 3;
    // The popup's shadow is drawn outside its window, so its depth is taken off as well under the
    // same conditions that allow a shadow.
    if (CRuzaPopupMenu::m_bMenuShadows && !CRuzaToolBar::IsCustomizeMode() && GetGlobalData().bitsPerPixel > 8)
        shrink += CRuzaVisualManager::GetInstance()->GetMenuShadowDepth();
    rect.right -= shrink;
    rect.bottom -= shrink;
    return TRUE;
}

// ---------------------------------------------------------------- painting

void CRuzaRibbonMainPanel::DrawMainButton(CDC* pDC, CWnd* pMenuWnd) {
    if (pDC == NULL || m_pMainButton == NULL || pMenuWnd == NULL || pMenuWnd->GetSafeHwnd() == NULL) return;
    CRuzaRibbonBar* bar = m_pMainButton->GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return;
    // The button is laid out in the bar's coordinates. Going through the screen gives the same
    // spot in the menu window, so the button drawn here covers the real one exactly.
    CRect rect = m_pMainButton->GetLayoutRect();
    bar->ClientToScreen(&rect);
    pMenuWnd->ScreenToClient(&rect);
    if (m_rectMenuElements.bottom < rect.top) return;
    const CRect saved = m_pMainButton->GetLayoutRect();
    // The rectangle is borrowed for the drawing and must be put back on the way out: the bar's
    // layout and MouseButtonDown() read it in bar coordinates.
    m_pMainButton->SetRect(rect);
    CRuzaVisualManager::GetInstance()->OnFillRibbonMainButton(pDC, m_pMainButton);
    m_pMainButton->OnDraw(pDC);
    m_pMainButton->SetRect(saved);
}

// Draws the part of the button that falls on the menu's frame window, in that window's
// coordinates; DoPaint() draws it in those of the panel's own window. The scenic look does without
// it here.
void CRuzaRibbonMainPanel::OnDrawMenuBorder(CDC* pDC, CRuzaRibbonPanelMenuBar* pMenuBar) {
    if (m_pMainButton == NULL || pMenuBar == NULL || pMenuBar->GetSafeHwnd() == NULL) return;
    CRuzaRibbonBar* bar = m_pMainButton->GetTopLevelRibbonBar();
    if (bar != NULL && bar->IsScenicLook()) return;
    DrawMainButton(pDC, pMenuBar->GetParent());
}

void CRuzaRibbonMainPanel::DoPaint(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRect clip;
    pDC->GetClipBox(clip);
    CRect meet;
    if (!meet.IntersectRect(m_rect, clip)) return;
    const COLORREF clrOld = pDC->GetTextColor();
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    const COLORREF clrText = manager->OnDrawRibbonPanel(pDC, this, m_rect, CRect(0, 0, 0, 0));
    DrawMainButton(pDC, GetParentWnd());
    CRuzaRibbonPanelMenu* menu =
        m_pParentMenuBar != NULL ? DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, m_pParentMenuBar->GetParent()) : NULL;
    // Backgrounds and the border come before the elements, which would otherwise be painted over.
    if (!IsBackstageView()) {
        CRect border = m_rectMenuElements;
        if (m_pElementOnRight != NULL) {
            manager->OnFillRibbonMainPanelButtonsArea(pDC, this, m_pElementOnRight->GetLayoutRect());
            if (!m_pElementOnRight->GetLayoutRect().IsRectEmpty())
                border.right = m_pElementOnRight->GetLayoutRect().right;
        }
        manager->OnFillRibbonMainPanelMenu(pDC, menu, m_rectMenuElements);
        manager->OnDrawRibbonMainPanelBorder(pDC, this, border);
    } else {
        CRect page = m_rect;
        page.left = m_rectMenuElements.right;
        manager->OnFillRibbonMainPanelMenu(pDC, menu, page);
    }
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!meet.IntersectRect(element->GetLayoutRect(), clip)) continue;
        // Set again for each element, since the one drawn before may have left another text
        // colour.
        pDC->SetTextColor(clrText);
        element->OnDraw(pDC);
        CRuzaBaseRibbonElement* attached = element->GetBackstageAttachedItem();
        if (attached != NULL && !attached->GetLayoutRect().IsRectEmpty()) attached->OnDraw(pDC);
    }
    if (!m_rectCleared.IsRectEmpty()) pDC->FillRect(m_rectCleared, CBrush::FromHandle((HBRUSH)::GetStockObject(WHITE_BRUSH)));
    pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------- input

CRuzaBaseRibbonElement* CRuzaRibbonMainPanel::MouseButtonDown(CPoint point) {
    // The press may destroy the menu and this panel with it: what the
    // check needs is taken first.
    CRuzaRibbonMainButton* mainButton = m_pMainButton;
    CWnd* host = GetParentWnd();
    const CRuzaWindowGuard guard(host);
    // No member of this panel is read after this call, and code added below has to keep to the
    // locals taken above.
    CRuzaBaseRibbonElement* pressed = CRuzaRibbonPanel::MouseButtonDown(point);
    if (host == NULL || !guard.IsAlive()) return NULL;
    if (mainButton == NULL) return pressed;
    CRuzaRibbonBar* bar = mainButton->GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return pressed;
    // The point is in the host window's coordinates, so the button's rectangle is brought there
    // before the test.
    CRect rect = mainButton->GetLayoutRect();
    bar->ClientToScreen(&rect);
    host->ScreenToClient(&rect);
    if (!rect.PtInRect(point)) return pressed;
    // A click on the button image inside the open menu closes the menu.
    mainButton->ClosePopupMenu();
    return NULL;
}

// ---------------------------------------------------------------- search

void CRuzaRibbonMainPanel::RemoveSearchResults() {
    // Works from the tail, where the results are, and stops at an empty array. The counter falls
    // with each removal, so GetMenuElementsCount() stays right while popups close.
    while (m_nSearchResults > 0 && GetCount() > 0) {
        CRuzaBaseRibbonElement* result = m_arElements[GetCount() - 1];
        // An open popup of a result shows copies of it: it closes first.
        if (result->GetDroppedDown() != NULL) result->ClosePopupMenu();
        // The highlight would otherwise point to a deleted element.
        if (m_pHighlighted == result) m_pHighlighted = NULL;
        m_arElements.RemoveAt(GetCount() - 1);
        result->SetOwnerContainer(NULL);
        delete result;
        --m_nSearchResults;
    }
    m_nSearchResults = 0;
    m_bSearchMode = FALSE;
}

// Replaces the previous results with those for the new text. The old ones go first in each case,
// so shortening the text below two characters brings the commands back: "c" shows the commands,
// "co" starts a search.
void CRuzaRibbonMainPanel::OnSearch(const CString& text) {
    if (m_pMainButton == NULL || m_pParentMenuBar == NULL) return;
    CRuzaRibbonBar* bar = m_pMainButton->GetTopLevelRibbonBar();
    if (bar == NULL) return;
    RemoveSearchResults();
    CRuzaBaseRibbonElement* first = NULL;
    if (text.GetLength() >= 2) {
        m_bSearchMode = TRUE;
        CRuzaRibbonElementArray found;
        bar->GetElementsByName(text, found, 0);
        CWnd* target = bar->GetParent();
        CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, target);
        // The frame is the target for command updates. It is the bar's parent or, failing that,
        // its owner; with neither, the test for enabled commands is skipped.
        if (frame == NULL) frame = bar->GetOwner() != NULL ? DYNAMIC_DOWNCAST(CFrameWnd, bar->GetOwner()) : NULL;
        for (INT_PTR i = 0; i < found.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = found[i];
            if (!bar->IsSearchResult(element)) continue;
            // The update handlers run first, because the disabled state of an element not lately
            // shown may be out of date.
            if (m_bSearchEnabledOnly && frame != NULL) {
                CRuzaRibbonCmdUI cmdUI;
                cmdUI.m_pOther = bar;
                element->OnUpdateCmdUI(&cmdUI, frame, TRUE);
                if (element->IsDisabled()) continue;
            }
            // The menu shows a new object of the same class, so the bar's element keeps its own
            // place and rectangle. SetOriginal() ties the copy back to it.
            CRuzaBaseRibbonElement* copy = DYNAMIC_DOWNCAST(CRuzaBaseRibbonElement,
                                                            element->GetRuntimeClass()->CreateObject());
            if (copy == NULL) continue;
            copy->SetSearchResultMode();
            copy->CopyFrom(*element);
            copy->SetParentMenu(m_pParentMenuBar);
            copy->SetOriginal(element);
            // An element with just an image would give a blank line, so its tooltip stands in for
            // the text.
            if (copy->GetText().IsEmpty()) copy->SetText(element->GetToolTipText());
            // Insert() would refuse this index, as it accepts positions among the commands only.
            InsertElement(copy, GetCount());
            ++m_nSearchResults;
            if (first == NULL) first = copy;
        }
    }
    CClientDC dc(bar);
    CFont* oldFont = dc.SelectObject(CFont::FromHandle((HFONT)bar->SendMessage(WM_GETFONT)));
    // The menu window keeps its size while the text is typed. This pass is needed without results
    // too, as it gives the commands their rectangles back.
    m_bLayoutOnly = TRUE;
    Reposition(&dc, m_rect);
    m_bLayoutOnly = FALSE;
    dc.SelectObject(oldFont);
    if (first != NULL) {
        m_pHighlighted = first;
        first->SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
        first->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    }
    if (m_pParentMenuBar->GetSafeHwnd() != NULL) {
        m_pParentMenuBar->Invalidate();
        m_pParentMenuBar->UpdateWindow();
    }
}

// Returns FALSE for keys the search does not use, so the caller can treat them as typing.
BOOL CRuzaRibbonMainPanel::OnSearchKey(UINT key) {
    if (!m_bSearchMode) return FALSE;
    if (key != VK_UP && key != VK_DOWN && key != VK_RETURN) return FALSE;
    if (key == VK_RETURN) return OnKey(key);
    // The flag is up only while OnKey() handles an arrow key; Return goes through without it.
    m_bSearchNavigation = TRUE;
    const BOOL handled = OnKey(key);
    m_bSearchNavigation = FALSE;
    return handled;
}
