// A ribbon category: names, panels, the layout that picks a level for
// every panel, scrolling, painting, the mouse, keys and accessibility.
#include "ui/ribbon/RuzaRibbonCategory.h"

#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCustomizationData.h"
#include "ui/ribbon/RuzaRibbonMainPanel.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>
#include <stdexcept>

// Dynamic creation uses the default constructor, so a category made this way has no ribbon bar
// yet, and m_pParentRibbonBar has to be tested before use.
IMPLEMENT_DYNCREATE(CRuzaRibbonCategory, CRuzaBaseAccessibleObject)

namespace {

// Inner margins of the panel area (left, right, bottom) in pixels.
constexpr int kRibbonCategoryMargin = 4;
// One scroll step when none is given.
constexpr int kRibbonCategoryScrollStep = 50;
// Width of a scroll button before scaling.
constexpr int kRibbonCategoryScrollWidth = 13;
// The vertical layout's gap between stacked panels.
constexpr int kRibbonCategoryStackGap = 8;

}  // namespace

// In m_nLastCategoryWidth and m_nMinWidth -1 means not known, which makes RecalcLayout work them
// out again. In m_dwActivationTime it means not active.
CRuzaRibbonCategory::CRuzaRibbonCategory()
    : m_nCustomizationID(-1),
      m_bOwnOrder(FALSE),
      m_bIsActive(FALSE),
      m_bIsVisible(TRUE),
      m_bIsCustom(FALSE),
      m_bVertLayout(FALSE),
      m_pParentRibbonBar(NULL),
      m_pParentMenuBar(NULL),
      m_bMouseIsDown(FALSE),
      m_nScrollOffset(0),
      m_uiContextID(0),
      m_nContextColor(0),
      m_bFixedLargeImageHeight(FALSE),
      m_nLastCategoryWidth(-1),
      m_nLastCategoryOffsetY(0),
      m_nMinWidth(-1),
      m_dwActivationTime((DWORD)-1) {
    CommonInit();
}

// The default constructor runs first, so CommonInit is called a second time here, now with the
// real arguments; it has to bear being run twice on one object.
CRuzaRibbonCategory::CRuzaRibbonCategory(CRuzaRibbonBar* bar, LPCTSTR name, UINT smallImagesResId,
                                         UINT largeImagesResId, CSize smallImageSize, CSize largeImageSize)
    : CRuzaRibbonCategory() {
    CommonInit(bar, name, smallImagesResId, largeImagesResId, smallImageSize, largeImageSize);
}

// The category owns its panels and loose elements: whatever goes in through AddPanel or AddElement
// must come from new and must not be deleted elsewhere.
CRuzaRibbonCategory::~CRuzaRibbonCategory() {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) delete m_arPanels[i];
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) delete m_arElements[i];
}

// Resets the state and splits the name at its first line feed: the part before it is the name, the
// part after it the tab's keys. "Home\nHM" gives the name Home and the keys HM.
void CRuzaRibbonCategory::CommonInit(CRuzaRibbonBar* bar, LPCTSTR name, UINT smallImagesResId, UINT largeImagesResId,
                                     CSize smallImageSize, CSize largeImageSize) {
    m_nCustomizationID = -1;
    m_bIsCustom = m_bOwnOrder = m_bIsActive = m_bVertLayout = FALSE;
    m_uiContextID = 0;
    m_nScrollOffset = 0;
    m_bIsVisible = TRUE;
    m_nLastCategoryWidth = -1;
    m_nMinWidth = -1;
    m_dwActivationTime = (DWORD)-1;
    m_pParentMenuBar = NULL;
    m_rect.SetRectEmpty();
    m_pParentRibbonBar = bar;
    CString text = name != NULL ? name : _T("");
    CString keys;
    const int lineFeed = text.Find(_T('\n'));
    if (lineFeed >= 0) {
        keys = text.Mid(lineFeed + 1);
        text = text.Left(lineFeed);
    }
    SetName(text);
    // A size of 0 by 0 and a resource ID of 0 mean not given; that image list is then left as it
    // is.
    if (smallImageSize != CSize(0, 0)) m_SmallImages.SetImageSize(smallImageSize);
    if (largeImageSize != CSize(0, 0)) m_LargeImages.SetImageSize(largeImageSize);
    if (smallImagesResId != 0) m_SmallImages.Load(smallImagesResId);
    if (largeImagesResId != 0) m_LargeImages.Load(largeImagesResId);
    // Only images at the standard sizes of 16 and 32 pixels are scaled to the display; other sizes
    // stay as the caller chose them.
    const double scale = GetGlobalData().GetImageScale();
    if (scale != 1.0) {
        if (m_SmallImages.GetImageSize() == CSize(16, 16)) m_SmallImages.SmoothResize(scale);
        if (m_LargeImages.GetImageSize() == CSize(32, 32)) m_LargeImages.SmoothResize(scale);
    }
    m_Tab.LinkToCategory(this);
    // Has to follow SetName, which sets the tab's keys from ampersands; done earlier, the keys
    // after the line feed would be overwritten.
    if (lineFeed >= 0) m_Tab.SetKeys(keys);
    m_ScrollLeft.LinkToCategory(this);
    m_ScrollRight.LinkToCategory(this);
    m_ScrollLeft.SetLeftScroll(TRUE);
    m_ScrollRight.SetLeftScroll(FALSE);
}

// Copies the name without its ampersands and collects the character after each as a key, so
// "&Home" is stored as Home with the key H. An ampersand at the very end is dropped. The tab's
// keys are replaced on every call, and a name without ampersands empties them.
void CRuzaRibbonCategory::SetName(LPCTSTR name) {
    const CString source = name != NULL ? name : _T("");
    CString keys;
    m_strName.Empty();
    for (int i = 0; i < source.GetLength(); ++i) {
        if (source[i] == _T('&')) {
            if (i + 1 < source.GetLength()) {
                keys += source[i + 1];
                m_strName += source[i + 1];
                ++i;
            }
            continue;
        }
        m_strName += source[i];
    }
    m_Tab.SetKeys(keys);
}

// A name from the customization data wins over the stored one. An empty name becomes one blank, so
// the result is never empty. Upper case is applied for drawing only; other callers get the name as
// written.
CString CRuzaRibbonCategory::GetDisplayName(BOOL forDrawing) const {
    CString name = m_strName;
    if (m_pParentRibbonBar != NULL) {
        CString changed;
        if (m_pParentRibbonBar->GetCustomizationData().GetCategoryName(this, changed)) name = changed;
    }
    if (name.IsEmpty()) name = _T(" ");
    if (forDrawing && CRuzaVisualManager::GetInstance()->IsTopLevelCaptionUpperCase()) name.MakeUpper();
    return name;
}

// ---------------------------------------------------------------- panels and elements

BOOL CRuzaRibbonCategory::AddPanel(CRuzaRibbonPanel* panel) {
    // A panel already here is refused because the destructor would delete it twice. After FALSE
    // nothing has been stored and the panel still belongs to the caller.
    if (panel == NULL || GetPanelIndex(panel) >= 0) return FALSE;
    // The panel, its present elements and its two built-in buttons all point back to this
    // category. Elements put into the panel later are not reached by this loop.
    panel->SetParentCategory(this);
    for (int i = 0; i < panel->GetCount(); ++i) panel->GetElement(i)->SetParentCategory(this);
    panel->GetDefaultButton().SetParentCategory(this);
    panel->GetLaunchButton().SetParentCategory(this);
    m_arPanels.Add(panel);
    // Both cached widths are stale with a new panel; kept, they could make RecalcLayout skip the
    // placement at an unchanged width.
    m_nLastCategoryWidth = -1;
    m_nMinWidth = -1;
    return TRUE;
}

CRuzaRibbonPanel* CRuzaRibbonCategory::GetPanel(int index) const {
    // A bad index throws instead of giving NULL, so callers compare with GetPanelCount first, and
    // must not pass on a -1 from GetPanelIndex.
    if (index < 0 || index >= GetPanelCount()) AfxThrowInvalidArgException();
    return m_arPanels[index];
}

// Compares pointers. The answer is -1 for a panel of another category and for NULL too, as no NULL
// is stored in the array.
int CRuzaRibbonCategory::GetPanelIndex(const CRuzaRibbonPanel* panel) const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (m_arPanels[i] == panel) return (int)i;
    return -1;
}

// Takes over an element that belongs to the category but to no panel. The caller must not add the
// same element twice, since the destructor deletes each entry.
void CRuzaRibbonCategory::AddElement(CRuzaBaseRibbonElement* element) {
    if (element == NULL) return;
    element->SetParentCategory(this);
    m_arElements.Add(element);
}

// Gives the panel only when it is the category's single one and of the main panel class; a main
// panel beside others is not reported.
CRuzaRibbonPanel* CRuzaRibbonCategory::GetMainPanel() const {
    if (m_arPanels.GetSize() != 1 || !m_arPanels[0]->IsKindOf(RUNTIME_CLASS(CRuzaRibbonMainPanel))) return NULL;
    return m_arPanels[0];
}

// Loose elements are searched before the panels and the first match wins. nonCustom is passed to
// the panels alone; loose elements are compared by ID whatever its value.
CRuzaBaseRibbonElement* CRuzaRibbonCategory::FindByID(UINT id, BOOL panelsOnly, BOOL nonCustom) const {
    if (!panelsOnly) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            if (m_arElements[i]->GetID() == id) return m_arElements[i];
    }
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arPanels[i]->FindByID(id, nonCustom)) return element;
    return NULL;
}

// Appends to the caller's array without emptying it, so the matches of several categories can be
// gathered in one.
void CRuzaRibbonCategory::GetElementsByID(UINT id,
                                          CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->GetElementsByID(id, elements);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->GetID() == id) elements.Add(m_arElements[i]);
}

void CRuzaRibbonCategory::GetElementsByName(LPCTSTR name,
                                            CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements,
                                            DWORD flags) const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->GetElementsByName(name, elements, flags);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->GetElementsByName(name, elements, flags);
}

// Starts by emptying the array, so calling it for several categories with one array keeps only the
// last one's elements.
void CRuzaRibbonCategory::GetElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const {
    elements.RemoveAll();
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->GetElements(elements);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) elements.Add(m_arElements[i]);
}

// Loose elements are left out, and the array is not emptied; OnKey passes in a fresh one.
void CRuzaRibbonCategory::GetVisibleElements(
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->GetVisibleElements(elements);
}

CRuzaRibbonPanel* CRuzaRibbonCategory::FindPanelWithElem(const CRuzaBaseRibbonElement* element) const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (m_arPanels[i]->HasElement(element)) return m_arPanels[i];
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonCategory::GetDroppedDown() const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arPanels[i]->GetDroppedDown()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonCategory::GetFocused() const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arPanels[i]->GetFocused()) return element;
    return NULL;
}

// The scroll buttons are asked first because they lie over the edges of the panel area and would
// lose the point to a panel beneath. A hidden button has an empty rectangle, which holds no point.
// The casts let a const method hand out a changeable element.
CRuzaBaseRibbonElement* CRuzaRibbonCategory::HitTest(CPoint point, BOOL checkPanelCaption) const {
    if (m_ScrollLeft.GetLayoutRect().PtInRect(point)) return const_cast<CRuzaRibbonCategoryScroll*>(&m_ScrollLeft);
    if (m_ScrollRight.GetLayoutRect().PtInRect(point)) return const_cast<CRuzaRibbonCategoryScroll*>(&m_ScrollRight);
    CRuzaRibbonPanel* panel = GetPanelFromPoint(point);
    return panel != NULL ? panel->HitTest(point, checkPanelCaption) : NULL;
}

// Panels that are hidden or scrolled out of view have an empty rectangle and so are not found.
CRuzaRibbonPanel* CRuzaRibbonCategory::GetPanelFromPoint(CPoint point) const {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (m_arPanels[i]->GetRect().PtInRect(point)) return m_arPanels[i];
    return NULL;
}

// Keeps the highlight on one panel at most: others are switched off before the new one is switched
// on. The result is the panel highlighted before, which can be the same one. NULL for panel only
// clears the highlight.
CRuzaRibbonPanel* CRuzaRibbonCategory::HighlightPanel(CRuzaRibbonPanel* panel, CPoint point) {
    CRuzaRibbonPanel* previous = NULL;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CRuzaRibbonPanel* other = m_arPanels[i];
        if (!other->IsHighlighted()) continue;
        previous = other;
        if (other != panel) other->Highlight(FALSE, point);
    }
    // Called even for a panel that is highlighted already, so that it gets each new mouse
    // position.
    if (panel != NULL) panel->Highlight(TRUE, point);
    // Paints the pending changes now instead of waiting until the message queue is empty.
    CWnd* wnd = GetDrawWnd();
    if (wnd != NULL) wnd->UpdateWindow();
    return previous;
}

// Finds the popup through the menu bar's parent window and gives that popup's parent ribbon
// element; NULL when the category is not shown in a popup.
CRuzaBaseRibbonElement* CRuzaRibbonCategory::GetParentButton() const {
    if (m_pParentMenuBar == NULL || m_pParentMenuBar->GetSafeHwnd() == NULL) return NULL;
    CRuzaPopupMenu* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, m_pParentMenuBar->GetParent());
    return popup != NULL ? popup->GetParentRibbonElement() : NULL;
}

// The popup's menu bar comes before the ribbon bar, since both pointers can be set while the
// category is shown in the popup. NULL means that neither window exists.
CWnd* CRuzaRibbonCategory::GetDrawWnd() const {
    if (m_pParentMenuBar != NULL && m_pParentMenuBar->GetSafeHwnd() != NULL) return m_pParentMenuBar;
    if (m_pParentRibbonBar != NULL && m_pParentRibbonBar->GetSafeHwnd() != NULL) return m_pParentRibbonBar;
    return NULL;
}

// Repaints through the ribbon bar alone, never the popup. RDW_UPDATENOW makes the painting happen
// before this returns.
void CRuzaRibbonCategory::RedrawRect(const CRect& rect) const {
    if (m_pParentRibbonBar == NULL || m_pParentRibbonBar->GetSafeHwnd() == NULL) return;
    m_pParentRibbonBar->RedrawWindow(rect, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- state

BOOL CRuzaRibbonCategory::IsScenicLook() const {
    return m_pParentRibbonBar != NULL && m_pParentRibbonBar->IsScenicLook();
}

void CRuzaRibbonCategory::SetActive(BOOL active) {
    // Setting the present state again does nothing, so the activation time is not restarted.
    if (m_bIsActive == active) return;
    // On a minimized bar only the flag changes. Going on would call ShowPanelElements(TRUE), which
    // takes the bar out of its minimized state.
    if (m_pParentRibbonBar != NULL && (m_pParentRibbonBar->GetHideFlags() & CRuzaRibbonBar::kHideMinimized) != 0) {
        m_bIsActive = active;
        return;
    }
    const BOOL keepHidden = m_pParentRibbonBar != NULL && m_pParentRibbonBar->IsPrintPreviewSupported() &&
                            CRuzaVisualManager::GetInstance()->IsDwmCompositionEnabled();
    // Has to come before the loop below: it calls OnShow(TRUE) on each panel whatever active says,
    // and the loop then sets the state really asked for.
    if (!keepHidden) ShowPanelElements(TRUE);
    m_bIsActive = active;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->OnShow(active);
    m_dwActivationTime = active ? ::GetTickCount() : (DWORD)-1;
}

// Ties the bar's minimized state to the panels: FALSE minimizes the bar and hides them, TRUE does
// the reverse. The frame is laid out afterwards so that it takes the bar's new state into account.
void CRuzaRibbonCategory::ShowPanelElements(BOOL show) {
    if (m_pParentRibbonBar != NULL) m_pParentRibbonBar->SetMinimized(!show);
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->OnShow(show);
    if (m_pParentRibbonBar != NULL && m_pParentRibbonBar->GetSafeHwnd() != NULL) {
        CFrameWnd* frame = m_pParentRibbonBar->GetParentFrame();
        if (frame != NULL) frame->RecalcLayout();
    }
}

// ---------------------------------------------------------------- layout

BOOL CRuzaRibbonCategory::IsBarHidden() const {
    // Either flag is enough, minimized or too small. Without a bar the category counts as not
    // hidden.
    if (m_pParentRibbonBar == NULL) return FALSE;
    return (m_pParentRibbonBar->GetHideFlags() & (CRuzaRibbonBar::kHideMinimized | CRuzaRibbonBar::kHideTooSmall)) !=
           0;
}

BOOL CRuzaRibbonCategory::IsPanelHidden(const CRuzaRibbonPanel* panel) const {
    return m_pParentRibbonBar != NULL && m_pParentRibbonBar->GetCustomizationData().IsPanelHidden(panel);
}

// The tallest panel counts, plus the tab text, the visual manager's extra and 4 pixels. Panels of
// 60 and 66 with a text of 13 and an extra of 2 give 66 + 13 + 2 + 4 = 85. Without a device
// context the text counts as 0.
int CRuzaRibbonCategory::GetMaxHeight(CDC* pDC) {
    int height = 0;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) height = std::max(height, m_arPanels[i]->GetHeight(pDC));
    const CSize text = pDC != NULL ? pDC->GetTextExtent(GetDisplayName(TRUE)) : CSize(0, 0);
    return height + text.cy + CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight() + 4;
}

// Sums the narrowest width of each panel with one spacing per panel, plus 2 pixels: three panels
// of 40 with a spacing of 3 need 2 + 3 * 43 = 131. RecalcLayout compares it with the room it has,
// and scrolling treats it as the width of the whole row.
int CRuzaRibbonCategory::GetMinWidth(CDC* pDC) {
    int width = 2;
    const int spacing = CRuzaVisualManager::GetInstance()->GetRibbonPanelMargin(this);
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) width += spacing + m_arPanels[i]->GetMinWidth(pDC);
    return width;
}

// Measures only panels that have no levels yet, and works out the common height once, at the first
// of them. A newly measured panel drops the cached width so that RecalcLayout places the row
// again; the minimum width is dropped on every call.
void CRuzaRibbonCategory::RecalcPanelWidths(CDC* pDC) {
    int height = -1;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CRuzaRibbonPanel* panel = m_arPanels[i];
        if (panel->GetLevelCount() > 0) continue;
        if (height < 0) height = GetMaxHeight(pDC);
        panel->RecalcWidths(pDC, height);
        m_nLastCategoryWidth = -1;
    }
    m_nMinWidth = -1;
}

// Drops the panels' sizes together with the widths cached here; clearing only one side would leave
// the next RecalcLayout with figures that do not match.
void CRuzaRibbonCategory::CleanUpSizes() {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        m_arPanels[i]->CleanUpSizes();
        m_arPanels[i]->SetForceCollapseFlag(FALSE);
    }
    m_nLastCategoryWidth = -1;
    m_nMinWidth = -1;
}

// Level 0 is the widest, so each reduction starts from the same point. The offset goes to 0 as
// well, which means that a new layout also scrolls the category back to its start.
void CRuzaRibbonCategory::ResetPanelsLayout() {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        m_arPanels[i]->SetCurrentLevel(0);
        m_arPanels[i]->SetIgnoreCaptionWidth(FALSE);
        // Our addition: a panel back at its widest is not left flagged to
        // collapse by a failed collapse order (the fit check only clears
        // the flags of the panels it reaches).
        m_arPanels[i]->SetForceCollapseFlag(FALSE);
    }
    m_nScrollOffset = 0;
}

// Adds up the present level widths and sets the collapse flags on the way, so it is more than a
// question. A panel at the last of several levels is flagged unless it is non-collapsible. Widths
// of 100 and 80 with margins of 2 and a spacing of 3 make 107 + 87 = 194: a width of 194 fits, 193
// does not.
BOOL CRuzaRibbonCategory::CheckPanelsFit(int width) {
    const int spacing = CRuzaVisualManager::GetInstance()->GetRibbonPanelMargin(this);
    int sum = 0;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CRuzaRibbonPanel* panel = m_arPanels[i];
        if (IsPanelHidden(panel)) continue;
        if (panel->IsAlwaysCollapsed()) {
            panel->SetForceCollapseFlag(TRUE);
        } else {
            panel->SetForceCollapseFlag(FALSE);
            if (panel->GetLevelCount() > 1 && panel->GetCurrentLevel() == panel->GetLevelCount() - 1 &&
                !panel->IsNonCollapsible())
                panel->SetForceCollapseFlag(TRUE);
        }
        sum += panel->GetCurrentLevelWidth() + 2 * panel->GetHorzMargin() + spacing;
        if (sum > width) return FALSE;
    }
    return TRUE;
}

// Walks through m_arCollapseOrder, one step per entry, until the row fits. An entry is a panel
// index and narrows that panel by one level; an entry followed by -1 collapses the panel at once.
// With 2, 1, -1 panel 2 goes down one level, then panel 1 collapses. FALSE means that the order
// ran out or held a bad index.
BOOL CRuzaRibbonCategory::ReduceByOrder(int availableWidth) {
    const int count = (int)m_arCollapseOrder.GetSize();
    for (int j = 0; j <= count; ++j) {
        // Tested before each step, so no panel shrinks without need. The extra round at j == count
        // tests the result of the last step.
        if (CheckPanelsFit(availableWidth)) return TRUE;
        if (j == count) return FALSE;
        const int index = m_arCollapseOrder[j];
        if (index < 0 || index >= GetPanelCount()) return FALSE;  // not a panel: the order fails
        CRuzaRibbonPanel* panel = GetPanel(index);
        if (j + 1 < count && m_arCollapseOrder[j + 1] == -1) {
            panel->ForceCollapse();
            // Steps over the -1, which marks the entry before it and is not a panel index itself.
            ++j;
        } else {
            panel->SetCurrentLevel(panel->GetCurrentLevel() + 1);
        }
    }
    return FALSE;
}

// Narrows one panel by one level per round, choosing the one with the most levels still to go, so
// that the panels shrink evenly. It ends when the row fits or no panel has a level left.
void CRuzaRibbonCategory::ReduceByDefault(int availableWidth) {
    for (;;) {
        if (CheckPanelsFit(availableWidth)) return;
        // As asked: panels the customization hides take steps too.
        int best = -1;
        int bestSteps = 0;
        for (int i = 0; i < GetPanelCount(); ++i) {
            CRuzaRibbonPanel* panel = m_arPanels[i];
            const int steps = panel->GetLevelCount() - panel->GetCurrentLevel() - 1;
            if (steps <= 0) continue;
            // With >= the later panel wins a tie: if 2, 3 and 3 steps are left, the third panel is
            // narrowed first.
            if (steps >= bestSteps) {
                bestSteps = steps;
                best = i;
            }
        }
        // No panel can shrink further. The row stays too wide, and nothing tells the caller so.
        if (best < 0) return;
        m_arPanels[best]->SetCurrentLevel(m_arPanels[best]->GetCurrentLevel() + 1);
    }
}

// Measures the panels, picks a level for each, places them and then sets the scroll buttons; each
// step needs the results of the one before. An empty rectangle leaves the old layout untouched.
void CRuzaRibbonCategory::RecalcLayout(CDC* pDC) {
    if (m_rect.IsRectEmpty()) return;
    const BOOL inPopup = m_pParentMenuBar != NULL;
    // A popup is measured anew on each call. This also clears the cached width, so the horizontal
    // placement below is not skipped for it.
    if (inPopup) CleanUpSizes();
    RecalcPanelWidths(pDC);
    if (m_arPanels.GetSize() == 0) return;
    // The vertical layout ends here, without using the collapse order or the scroll buttons.
    if (m_bVertLayout) {
        ReposPanelsAlt(pDC);
        RedrawRect(m_rect);
        return;
    }
    const BOOL hidden = IsBarHidden();
    // RecalcPanelWidths has just set this to -1, so the minimum always matches the present panels.
    if (m_nMinWidth < 0) m_nMinWidth = GetMinWidth(pDC);
    BOOL laidOut = FALSE;
    // With the same width and top the placement is kept, and with it the scroll offset, which
    // ResetPanelsLayout would clear.
    if ((!hidden || inPopup) && (m_rect.Width() != m_nLastCategoryWidth || m_rect.top != m_nLastCategoryOffsetY)) {
        m_nLastCategoryWidth = m_rect.Width();
        m_nLastCategoryOffsetY = m_rect.top;
        CRect inner = m_rect;
        // Has to give the same inner rectangle as ReposPanels, which works it out again: levels
        // are chosen for this width and placed in that one.
        inner.DeflateRect(kRibbonCategoryMargin, 0);
        inner.bottom -= kRibbonCategoryMargin;
        inner.top += CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight();
        const int available = inner.Width();
        ResetPanelsLayout();
        // If even the narrowest row leaves no room to spare, trying levels is pointless: the
        // panels are collapsed and scrolling takes over. LayoutHorizontal makes the matching test,
        // so the two conditions have to change together.
        if (m_nMinWidth < available) {
            BOOL fitted = FALSE;
            if (m_arCollapseOrder.GetSize() > 0) {
                fitted = ReduceByOrder(available);
                // A failed order has already narrowed some panels; the default reduction has to
                // start from the widest levels again.
                if (!fitted) ResetPanelsLayout();
            }
            if (!fitted) ReduceByDefault(available);
        } else {
            for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->ForceCollapse();
        }
        ReposPanels(pDC);
        laidOut = TRUE;
    }
    if (hidden && !inPopup) {
        // Empty rectangles keep the panels out of hit tests while the bar is hidden. The caches
        // are dropped so that the panels are placed again when the bar returns, even at the same
        // width.
        for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
            m_arPanels[i]->Reposition(pDC, CRect(0, 0, 0, 0));
            m_arPanels[i]->OnShow(FALSE);
        }
        m_nLastCategoryWidth = -1;
        m_nMinWidth = -1;
    }
    UpdateScrollButtons();
    if (laidOut && (!m_ScrollLeft.GetLayoutRect().IsRectEmpty() || !m_ScrollRight.GetLayoutRect().IsRectEmpty()))
        RedrawRect(m_rect);
}

void CRuzaRibbonCategory::ReposPanels(CDC* pDC) {
    CRect inner = m_rect;
    inner.DeflateRect(kRibbonCategoryMargin, 0);
    inner.bottom -= kRibbonCategoryMargin;
    inner.top += CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight();
    LayoutHorizontal(pDC, inner);
}

// Places the panels in a row, shifted left by the scroll offset: with inner.left at 4 and an
// offset of 50 the first panel starts at -46. Panels hidden by customization get an empty
// rectangle and take no room.
void CRuzaRibbonCategory::LayoutHorizontal(CDC* pDC, const CRect& inner) {
    const BOOL allCollapsed = inner.Width() <= m_nMinWidth;
    const int spacing = CRuzaVisualManager::GetInstance()->GetRibbonPanelMargin(this);
    int x = inner.left - m_nScrollOffset;
    CArray<CRuzaRibbonPanel*, CRuzaRibbonPanel*> ordered;
    // The customized order goes into a separate array. m_arPanels keeps its own order, which the
    // indexes in m_arCollapseOrder refer to.
    if (m_bOwnOrder || m_pParentRibbonBar == NULL)
        ordered.Copy(m_arPanels);
    else
        m_pParentRibbonBar->GetCustomizationData().GetPanelsInOrder(m_arPanels, ordered);
    for (INT_PTR i = 0; i < ordered.GetSize(); ++i) {
        CRuzaRibbonPanel* panel = ordered[i];
        if (IsPanelHidden(panel)) {
            panel->Reposition(pDC, CRect(0, 0, 0, 0));
        } else {
            const BOOL collapse = allCollapsed || panel->IsAlwaysCollapsed();
            if (collapse) panel->ForceCollapse();
            const int width = panel->GetCurrentLevelWidth() + 2 * panel->GetHorzMargin();
            panel->Reposition(pDC, CRect(x, inner.top, x + width, inner.bottom));
            // Read back because the panel may settle on another rectangle than the one given, and
            // the next panel has to follow its real edge.
            const CRect placed = panel->GetRect();
            x = placed.right + spacing;
            // A panel with 4 pixels or less inside the area is taken away altogether. x has
            // already moved past it, so the panels after it keep their places. EnsureVisible
            // relies on these empty rectangles.
            if (placed.right <= inner.left + 4 || placed.left >= inner.right - 4)
                panel->Reposition(pDC, CRect(0, 0, 0, 0));
            if (collapse && !panel->IsNonCollapsible()) panel->SetForceCollapseFlag(TRUE);
            panel->GetDefaultButton().SetText(panel->GetDisplayName());
        }
        panel->OnAfterChangeRect(pDC);
    }
}

// Stacks the panels at full width. Each takes the first level narrow enough for the area, and goes
// back to the widest when only the last level is left.
void CRuzaRibbonCategory::ReposPanelsAlt(CDC* pDC) {
    ResetPanelsLayout();
    const int extra = CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight();
    CRect area = m_rect;
    area.DeflateRect(kRibbonCategoryMargin, 0);
    area.top += 2 * extra;
    area.bottom -= kRibbonCategoryStackGap;
    int y = area.top;
    const double scale = GetGlobalData().GetImageScale();
    // Extra height for each panel, 16 pixels scaled and rounded: 24 at a scale of 1.5.
    const int extraHeight = scale != 1.0 ? (int)(16 * scale + 0.5) : 16;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        CRuzaRibbonPanel* panel = m_arPanels[i];
        int level = panel->GetCurrentLevel();
        const int last = panel->GetLevelCount() - 1;
        while (level < last && panel->GetLevelWidth(level) + 2 * panel->GetHorzMargin() > area.Width()) ++level;
        // A stacked panel is never shown collapsed.
        if (level == last) level = 0;
        panel->SetCurrentLevel(level);
        panel->SetForceCollapseFlag(FALSE);
        panel->Reposition(pDC, CRect(area.left, y, area.right, y + panel->GetHeight(pDC) + extraHeight));
        // Reposition may leave the panel narrower than the area. It is stretched afterwards, and
        // what hangs on its right edge moves along: the launch button keeps its width and ends 1
        // pixel before the edge, and the caption is extended.
        CRect placed = panel->GetRect();
        placed.right = area.right;
        panel->SetRect(placed);
        CRuzaRibbonLaunchButton& launch = panel->GetLaunchButton();
        if (!launch.GetLayoutRect().IsRectEmpty()) {
            CRect rectLaunch = launch.GetLayoutRect();
            const int width = rectLaunch.Width();
            rectLaunch.right = placed.right - 1;
            rectLaunch.left = rectLaunch.right - width;
            launch.SetRect(rectLaunch);
        }
        if (panel->IsCaptionValid()) panel->SetCaptionRight(placed.right);
        // Moved on before the test that may empty the rectangle, so the next panel is still placed
        // below this one.
        y = placed.bottom + kRibbonCategoryStackGap;
        if (placed.bottom <= area.top + 2 * extra || placed.top >= area.bottom - kRibbonCategoryStackGap)
            panel->Reposition(pDC, CRect(0, 0, 0, 0));
        panel->OnAfterChangeRect(pDC);
    }
}

// Shows or hides the buttons for the present offset, so it has to run after each change of the
// offset or of m_nMinWidth. An empty rectangle hides a button. With a width of 300, buttons of 13
// and a minimum of 400 the right one shows at offset 0, since 300 - 26 = 274, and goes at offset
// 126, where the sum reaches 400.
void CRuzaRibbonCategory::UpdateScrollButtons() {
    m_ScrollLeft.SetParentMenu(m_pParentMenuBar);
    m_ScrollRight.SetParentMenu(m_pParentMenuBar);
    const double scale = GetGlobalData().GetImageScale();
    // The scaled width is cut off, not rounded: 13 at a scale of 1.5 gives 19.
    const int width = scale != 1.0 ? (int)(kRibbonCategoryScrollWidth * scale) : kRibbonCategoryScrollWidth;
    const CRect oldRight = m_ScrollRight.GetLayoutRect();
    if (m_nScrollOffset > 0)
        m_ScrollLeft.SetRect(CRect(m_rect.left, m_rect.top, m_rect.left + width, m_rect.bottom));
    else
        m_ScrollLeft.SetRect(CRect(0, 0, 0, 0));
    // As asked: the right button shows whenever the room between the
    // buttons is below the minimum width, even where it cannot scroll.
    if (m_rect.Width() + m_nScrollOffset - 2 * width < m_nMinWidth)
        m_ScrollRight.SetRect(CRect(m_rect.right - width, m_rect.top, m_rect.right, m_rect.bottom));
    else
        m_ScrollRight.SetRect(CRect(0, 0, 0, 0));
    // RecalcLayout repaints at its end only while a button still shows, so the place that the
    // right button leaves is painted here.
    if (m_ScrollRight.GetLayoutRect().IsRectEmpty() && !oldRight.IsRectEmpty()) RedrawRect(oldRight);
}

// A hidden button has the width 0, so the area grows when one goes. OnScrollHorz takes its limit
// from this.
CRect CRuzaRibbonCategory::GetScrollArea() const {
    CRect rect = m_rect;
    rect.left += m_ScrollLeft.GetLayoutRect().Width();
    rect.right -= m_ScrollRight.GetLayoutRect().Width();
    return rect;
}

// Moves the offset, places the panels and only then updates the buttons. The result tells whether
// the offset moved; EnsureVisible and GetLastVisibleElement loop on it, and FALSE at either end is
// what stops them.
BOOL CRuzaRibbonCategory::OnScrollHorz(BOOL left, int step) {
    const int oldOffset = m_nScrollOffset;
    if (step == 0) step = kRibbonCategoryScrollStep;
    m_nScrollOffset += left ? -step : step;
    // With a minimum of 400, a width of 300 and both buttons of 13 showing, the limit is 400 - 274
    // = 126. There the right button goes and the limit falls to 400 - 287 = 113.
    m_nScrollOffset = std::min(m_nScrollOffset, m_nMinWidth - GetScrollArea().Width());
    // Has to come after the upper limit, which is negative when the row is narrower than the area.
    m_nScrollOffset = std::max(0, m_nScrollOffset);
    // The limit moves with the buttons shown (the area between them widens
    // when the right one goes), so a step to the right could land left of
    // where it started and the next one right again, and a walk that scrolls
    // while the offset changes would swing for ever: a step never goes
    // against its direction.
    if (!left) m_nScrollOffset = std::max(m_nScrollOffset, oldOffset);
    if (left) m_nScrollOffset = std::min(m_nScrollOffset, oldOffset);
    CWnd* wnd = GetDrawWnd();
    if (m_pParentRibbonBar != NULL && m_pParentRibbonBar->GetSafeHwnd() != NULL) {
        CClientDC dc(m_pParentRibbonBar);
        // Placing the panels takes a device context, and a fresh one does not hold the bar's font.
        // The old font goes back before dc is destroyed.
        HFONT font = (HFONT)m_pParentRibbonBar->SendMessage(WM_GETFONT);
        HGDIOBJ oldFont = font != NULL ? ::SelectObject(dc.GetSafeHdc(), font) : NULL;
        ReposPanels(&dc);
        if (oldFont != NULL) ::SelectObject(dc.GetSafeHdc(), oldFont);
    } else {
        // Without a bar window a memory device context stands in, so the panels are still placed.
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        ReposPanels(&dc);
    }
    UpdateScrollButtons();
    // RedrawRect reaches the ribbon bar only, so a category in a popup has its menu bar repainted
    // here.
    if (m_pParentMenuBar != NULL && wnd == m_pParentMenuBar)
        m_pParentMenuBar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else
        RedrawRect(m_rect);
    return m_nScrollOffset != oldOffset;
}

// An element that has a rectangle is scrolled by the exact distance: with inner.left at 4 and its
// left edge at -30 the step is 34. Up to 2 pixels beyond the category's edge count as visible.
void CRuzaRibbonCategory::EnsureVisible(CRuzaBaseRibbonElement* element) {
    if (element == NULL || m_rect.IsRectEmpty()) return;
    CRect inner = m_rect;
    inner.DeflateRect(kRibbonCategoryMargin, 0);
    inner.bottom -= kRibbonCategoryMargin;
    inner.top += CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight();
    const CRect rect = element->GetLayoutRect();
    if (!rect.IsRectEmpty()) {
        if (rect.left < m_rect.left - 2)
            OnScrollHorz(TRUE, inner.left - rect.left);
        else if (rect.right > m_rect.right + 2)
            OnScrollHorz(FALSE, rect.right - inner.right);
        return;
    }
    // Without a rectangle there is no distance to go by. The direction comes from the panel's
    // index compared with the first and last panels that still have a place, and the way is
    // covered in steps.
    CRuzaRibbonPanel* parent = element->GetParentPanel();
    const int p = GetPanelIndex(parent);
    int first = -1;
    int last = -1;
    for (int i = 0; i < GetPanelCount(); ++i) {
        if (m_arPanels[i]->GetRect().IsRectEmpty()) continue;
        if (first < 0) first = i;
        last = i;
    }
    // Also stops for an element without a panel: GetPanelIndex answers -1 for NULL, and parent is
    // not used before this test.
    if (p < 0 || first < 0 || last < 0) return;
    if (p < first) {
        // Each step gives the panels new rectangles, so the test reads them afresh. If the panel
        // never gets a place, the loop ends once the offset stops moving.
        while ((parent->GetRect().IsRectEmpty() || parent->GetRect().left < inner.left) &&
               OnScrollHorz(TRUE, kRibbonCategoryScrollStep)) {
        }
    } else if (p > last) {
        while ((parent->GetRect().IsRectEmpty() || parent->GetRect().right > inner.right) &&
               OnScrollHorz(FALSE, kRibbonCategoryScrollStep)) {
        }
    }
}

// More than a query: it scrolls back to the start so that the first panel has a place. A collapsed
// panel is represented by its default button, since its elements are not on show.
CRuzaBaseRibbonElement* CRuzaRibbonCategory::GetFirstVisibleElement() {
    if (m_arPanels.GetSize() == 0) return NULL;
    if (m_nScrollOffset > 0) OnScrollHorz(TRUE, m_nScrollOffset);
    CRuzaRibbonPanel* panel = m_arPanels[0];
    if (panel->IsCollapsed()) return &panel->GetDefaultButton();
    return panel->GetElement(0);
}

// Scrolls to the right end before it answers, so the layout and the elements' rectangles can be
// different after the call.
CRuzaBaseRibbonElement* CRuzaRibbonCategory::GetLastVisibleElement() {
    if (m_arPanels.GetSize() == 0) return NULL;
    // The right button may show where the offset cannot move: stop then
    // (scrolling while it shows would never end).
    while (!m_ScrollRight.GetLayoutRect().IsRectEmpty()) {
        if (!OnScrollHorz(FALSE, kRibbonCategoryScrollStep)) break;
    }
    CRuzaRibbonPanel* panel = m_arPanels[m_arPanels.GetSize() - 1];
    if (panel->IsCollapsed()) return &panel->GetDefaultButton();
    return panel->GetElement(panel->GetCount() - 1);
}

// ---------------------------------------------------------------- painting and the mouse

void CRuzaRibbonCategory::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    // Background first, then the panels, then the scroll buttons, so that the buttons lie over
    // panels that reach the edge.
    CRuzaVisualManager::GetInstance()->OnDrawRibbonCategory(pDC, this, m_rect);
    const BOOL clip = !m_ScrollLeft.GetLayoutRect().IsRectEmpty() || !m_ScrollRight.GetLayoutRect().IsRectEmpty();
    // In a scrolled row the outer panels can reach past the category, and the clip region keeps
    // their painting inside. It is lifted before the buttons are drawn, because they extend to the
    // category's very edge and would be cut.
    if (clip) {
        CRect rectClip = m_rect;
        rectClip.DeflateRect(2, 0);
        rectClip.bottom -= 4;
        rectClip.top += CRuzaVisualManager::GetInstance()->GetRibbonTabsExtraHeight();
        CRgn rgn;
        rgn.CreateRectRgnIndirect(rectClip);
        // The device context keeps a copy of the region, so rgn may be destroyed at the end of
        // this block while the clipping stays in force.
        pDC->SelectClipRgn(&rgn);
    }
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->DoPaint(pDC);
    if (clip) pDC->SelectClipRgn(NULL);
    m_ScrollLeft.OnDraw(pDC);
    m_ScrollRight.OnDraw(pDC);
}

void CRuzaRibbonCategory::OnCancelMode() {
    m_bMouseIsDown = FALSE;
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->CancelMode();
}

CRuzaBaseRibbonElement* CRuzaRibbonCategory::OnLButtonDown(CPoint point) {
    for (CRuzaRibbonCategoryScroll* scroll : {&m_ScrollLeft, &m_ScrollRight}) {
        if (!scroll->GetLayoutRect().PtInRect(point)) continue;
        // A press scrolls at once, without waiting for the release. That step can take the button
        // away at the end of the row, so its rectangle is tested again and NULL returned if it is
        // gone.
        scroll->OnAutoRepeat();
        return scroll->GetLayoutRect().PtInRect(point) ? scroll : NULL;
    }
    CRuzaRibbonPanel* panel = GetPanelFromPoint(point);
    if (panel == NULL) return NULL;
    m_bMouseIsDown = TRUE;
    return panel->MouseButtonDown(point);
}

void CRuzaRibbonCategory::OnLButtonUp(CPoint point) {
    // The highlights are cleared before the panel test, so they go even when the release is not
    // over a panel.
    m_ScrollLeft.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
    m_ScrollRight.SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
    CRuzaRibbonPanel* panel = GetPanelFromPoint(point);
    if (panel == NULL) return;
    m_bMouseIsDown = FALSE;
    panel->MouseButtonUp(point);
}

// The result is a scroll button if one is highlighted, otherwise the panel highlighted before this
// move, not the one under the mouse now; the caller has to check which class it got. While the
// mouse is on a scroll button the panels' highlight is not changed.
CObject* CRuzaRibbonCategory::OnMouseMove(CPoint point) {
    m_ScrollLeft.OnMouseMove(point);
    m_ScrollRight.OnMouseMove(point);
    if (m_ScrollLeft.IsHighlighted()) return &m_ScrollLeft;
    if (m_ScrollRight.IsHighlighted()) return &m_ScrollRight;
    return HighlightPanel(GetPanelFromPoint(point), point);
}

void CRuzaRibbonCategory::OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL disableIfNoHandler) {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->OnUpdateCmdUI(pCmdUI, pTarget, disableIfNoHandler);
}

// Stops at the first panel that takes the command; the panels after it are not asked.
BOOL CRuzaRibbonCategory::NotifyControlCommand(BOOL accelerator, int notifyCode, WPARAM wParam, LPARAM lParam) {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i)
        if (m_arPanels[i]->NotifyControlCommand(accelerator, notifyCode, wParam, lParam)) return TRUE;
    return FALSE;
}

BOOL CRuzaRibbonCategory::OnDrawImage(CDC* pDC, CRect rect, CRuzaBaseRibbonElement* pElement, BOOL bIsLargeImage,
                                      int nImageIndex, BOOL bCenter) {
    CRuzaToolBarImages& images = bIsLargeImage ? m_LargeImages : m_SmallImages;
    if (pDC == NULL || rect.IsRectEmpty() || nImageIndex < 0 || nImageIndex >= images.GetCount()) return FALSE;
    const CSize size = images.GetImageSize();
    CPoint at = rect.TopLeft();
    // An image larger than the rectangle starts at its top left corner instead of before it. An
    // image of 16 in a rectangle of 20 moves in by 2.
    if (bCenter)
        at = CPoint(rect.left + std::max(0, (rect.Width() - size.cx) / 2),
                    rect.top + std::max(0, (rect.Height() - size.cy) / 2));
    const BOOL bDisabled = pElement != NULL && pElement->IsDisabled();
    CRuzaImageDrawScope scope;
    // BeginDraw and EndDraw belong together. The result of Draw is kept in a variable so that
    // EndDraw runs even when drawing fails.
    if (!images.BeginDraw(scope)) return FALSE;
    const BOOL bDrawn = images.Draw(pDC, at.x, at.y, nImageIndex, FALSE, bDisabled);
    images.EndDraw(scope);
    return bDrawn;
}

CSize CRuzaRibbonCategory::GetImageSize(BOOL bLarge) const {
    const CRuzaToolBarImages& images = bLarge ? m_LargeImages : m_SmallImages;
    return images.GetImageSize();
}

// Gives this category its own copies of the panels. They are added to those already here, so a
// true copy needs an empty category. Loose elements are not copied and stay with src, which
// deletes them.
void CRuzaRibbonCategory::CopyFrom(const CRuzaRibbonCategory& src) {
    m_strName = src.m_strName;
    m_bIsActive = src.m_bIsActive;
    m_bIsVisible = src.m_bIsVisible;
    m_nCustomizationID = src.m_nCustomizationID;
    m_bOwnOrder = src.m_bOwnOrder;
    m_bIsCustom = src.m_bIsCustom;
    for (INT_PTR i = 0; i < src.m_arPanels.GetSize(); ++i) {
        CRuzaRibbonPanel* source = src.m_arPanels[i];
        // Built from the runtime class, so a derived panel is copied as its own type. The class
        // has to support dynamic creation; otherwise CreateObject gives NULL and the panel is left
        // out.
        CObject* object = source->GetRuntimeClass()->CreateObject();
        CRuzaRibbonPanel* copy = DYNAMIC_DOWNCAST(CRuzaRibbonPanel, object);
        if (copy == NULL) {
            delete object;
            continue;
        }
        copy->CopyFrom(*source);
        copy->GetDefaultButton().CopyFrom(source->GetDefaultButton());
        copy->GetDefaultButton().SetOriginal(&source->GetDefaultButton());
        // The copy's button opens the copy (it lives where the copy is shown).
        copy->GetDefaultButton().SetPanel(copy);
        copy->SetParentCategory(this);
        m_arPanels.Add(copy);
    }
    m_pParentRibbonBar = src.m_pParentRibbonBar;
    m_rect = src.m_rect;
    m_Tab.CopyFrom(src.m_Tab);
    // Linked after CopyFrom, so that the tab points to this category whatever the copy brought
    // along. The scroll buttons below need the same order.
    m_Tab.LinkToCategory(this);
    m_uiContextID = src.m_uiContextID;
    m_nContextColor = src.m_nContextColor;
    m_pParentMenuBar = src.m_pParentMenuBar;
    const_cast<CRuzaToolBarImages&>(src.m_SmallImages).CopyTo(m_SmallImages);
    const_cast<CRuzaToolBarImages&>(src.m_LargeImages).CopyTo(m_LargeImages);
    m_arCollapseOrder.Copy(src.m_arCollapseOrder);
    m_ScrollLeft.CopyFrom(src.m_ScrollLeft);
    m_ScrollLeft.LinkToCategory(this);
    m_ScrollRight.CopyFrom(src.m_ScrollRight);
    m_ScrollRight.LinkToCategory(this);
}

void CRuzaRibbonCategory::OnRTLChanged(BOOL rtl) {
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) m_arPanels[i]->OnRTLChanged(rtl);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->OnRTLChanged(rtl);
    // The width is the same as before, so the cached one has to go or RecalcLayout would keep the
    // old placement.
    m_nLastCategoryWidth = -1;
}

// ---------------------------------------------------------------- keys

BOOL CRuzaRibbonCategory::OnKey(UINT key) {
    // TRUE means that the key is used up. Enter and Space go to the focused element; without one
    // the answer is FALSE and the caller can use the key elsewhere.
    if (key == VK_RETURN || key == VK_SPACE) {
        CRuzaBaseRibbonElement* focused = GetFocused();
        if (focused == NULL) return FALSE;
        focused->OnKey(FALSE);
        return TRUE;
    }
    if (key != VK_TAB && key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN) return FALSE;
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    GetVisibleElements(visible);
    if (visible.GetSize() == 0) return FALSE;
    CRuzaBaseRibbonElement* focused = GetFocused();
    CRuzaBaseRibbonElement* next = NULL;
    if (focused != NULL) {
        int scroll = 0;
        next = CRuzaRibbonBar::FindNextFocusedElement(key, visible, m_rect, focused,
                                                      !m_ScrollLeft.GetLayoutRect().IsRectEmpty(),
                                                      !m_ScrollRight.GetLayoutRect().IsRectEmpty(), scroll);
        // The function above answers through scroll: -1 and 1 mean one scroll step with the focus
        // left where it is, -2 and 2 a jump to the first or last element, which scrolls the whole
        // way.
        if (scroll == -1 || scroll == 1) {
            OnScrollHorz(scroll == -1);
            return TRUE;
        }
        if (scroll == 2) next = GetLastVisibleElement();
        if (scroll == -2) next = GetFirstVisibleElement();
    } else {
        // With nothing focused, each of the navigation keys goes to the first visible tab stop
        // that has a place.
        for (INT_PTR i = 0; i < visible.GetSize() && next == NULL; ++i)
            if (visible[i]->IsTabStop() && !visible[i]->GetLayoutRect().IsRectEmpty()) next = visible[i];
    }
    // The key counts as used even when the focus cannot move.
    if (next == NULL || next == focused) return TRUE;
    // Key-tip mode ends (hidden tips would still answer their letters);
    // the window focus stays where it is.
    if (m_pParentRibbonBar != NULL) m_pParentRibbonBar->DeactivateKeyboardFocus(FALSE);
    if (focused != NULL) {
        // The bar has told it already when it was the bar's focused one.
        const BOOL told = !focused->GetState(CRuzaBaseRibbonElement::StateFocused);
        focused->SetState(CRuzaBaseRibbonElement::StateFocused, FALSE);
        focused->SetState(CRuzaBaseRibbonElement::StateHighlighted, FALSE);
        if (!told) focused->OnSetFocus(FALSE);
        focused->Redraw();
    }
    next->SetState(CRuzaBaseRibbonElement::StateFocused, TRUE);
    next->OnSetFocus(TRUE);
    next->Redraw();
    if (GetGlobalData().accessibilitySupport && m_pParentMenuBar != NULL) {
        for (INT_PTR i = 0; i < visible.GetSize(); ++i) {
            if (visible[i] != next) continue;
            // Child IDs start at 1, because 0 stands for the object itself. The ID is the position
            // in visible, so the menu bar has to number its children in the same order.
            GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParentMenuBar->GetSafeHwnd(), OBJID_CLIENT,
                                           (LONG)i + 1);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- accessibility

CWnd* CRuzaRibbonCategory::GetParentWnd() { return m_pParentRibbonBar; }

HRESULT CRuzaRibbonCategory::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    if (m_pParentRibbonBar == NULL || m_pParentRibbonBar->GetSafeHwnd() == NULL) return S_FALSE;
    *ppdispParent = m_pParentRibbonBar->GetAccessibleObject();
    return *ppdispParent != NULL ? S_OK : S_FALSE;
}

// Only panels count as children; the tab, the scroll buttons and loose elements are not reported.
// Child IDs run from 1, so ID 1 is m_arPanels[0].
HRESULT CRuzaRibbonCategory::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    *pcountChildren = (long)m_arPanels.GetSize();
    return S_OK;
}

HRESULT CRuzaRibbonCategory::get_accChild(VARIANT varChild, IDispatch** ppdispChild) {
    if (ppdispChild == NULL) return E_INVALIDARG;
    *ppdispChild = NULL;
    if (varChild.vt != VT_I4) return S_FALSE;
    // An id outside the panels is an invalid argument, answered as such
    // (no exception leaves an accessibility call).
    if (varChild.lVal < 1 || varChild.lVal > (long)m_arPanels.GetSize()) return E_INVALIDARG;
    *ppdispChild = m_arPanels[varChild.lVal - 1]->GetAccessible();
    return *ppdispChild != NULL ? S_OK : S_FALSE;
}

HRESULT CRuzaRibbonCategory::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                         VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL) return E_INVALIDARG;
    if (m_pParentRibbonBar == NULL || m_pParentRibbonBar->GetSafeHwnd() == NULL) return S_FALSE;
    CRect rect;
    // A positive ID asks for a panel, whose rectangle arrives through m_AccData. Otherwise the
    // category itself is meant, and its client rectangle still has to be turned into screen
    // coordinates.
    if (varChild.vt == VT_I4 && varChild.lVal > 0) {
        UpdateAccChildData(varChild.lVal);
        rect = m_AccData.m_rectAccLocation;
    } else {
        rect = m_rect;
        m_pParentRibbonBar->ClientToScreen(&rect);
    }
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaRibbonCategory::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) {
    if (pvarEndUpAt == NULL) return E_INVALIDARG;
    pvarEndUpAt->vt = VT_EMPTY;
    if (varStart.vt != VT_I4) return E_INVALIDARG;
    // NAVDIR_UP and NAVDIR_DOWN have values below NAVDIR_LEFT, so they are turned away here as
    // well.
    if (navDir < NAVDIR_LEFT || navDir > NAVDIR_LASTCHILD) return S_FALSE;
    const long start = varStart.lVal;
    const long count = (long)m_arPanels.GetSize();
    switch (navDir) {
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        // From a panel the step goes to the one before it: 3 gives 2, while 1 gives S_FALSE
        // because no panel has the ID 0.
        if (start > 0) {
            if (start - 1 <= 0) return S_FALSE;
            pvarEndUpAt->vt = VT_I4;
            pvarEndUpAt->lVal = start - 1;
            return S_OK;
        }
        // Here the start is the category itself. Before it comes the last button of the tab row
        // group, or of the tab group when that row is empty.
        if (m_pParentRibbonBar != NULL && m_pParentRibbonBar->GetSafeHwnd() != NULL) {
            CRuzaRibbonButtonsGroup& group = m_pParentRibbonBar->GetTabRowGroup().GetCount() > 0
                                                 ? m_pParentRibbonBar->GetTabRowGroup()
                                                 : m_pParentRibbonBar->GetTabGroup();
            CRuzaBaseRibbonElement* last = group.GetButton(group.GetCount() - 1);
            if (last == NULL) return S_FALSE;
            pvarEndUpAt->vt = VT_DISPATCH;
            pvarEndUpAt->pdispVal = last->GetAccessible();
            return S_OK;
        }
        return S_FALSE;
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        // With three panels 2 gives 3, and 3 gives S_FALSE. The category itself, ID 0, has no
        // neighbour in this direction.
        if (start > 0 && start + 1 <= count) {
            pvarEndUpAt->vt = VT_I4;
            pvarEndUpAt->lVal = start + 1;
            return S_OK;
        }
        return S_FALSE;
    case NAVDIR_FIRSTCHILD:
        // Panels have no children at this level, so the first and the last child are answered for
        // the category itself only.
        if (start != 0) return S_FALSE;
        pvarEndUpAt->vt = VT_I4;
        pvarEndUpAt->lVal = 1;
        return S_OK;
    case NAVDIR_LASTCHILD:
        if (start != 0) return S_FALSE;
        pvarEndUpAt->vt = VT_I4;
        pvarEndUpAt->lVal = count;
        return S_OK;
    default:
        return S_FALSE;
    }
}

HRESULT CRuzaRibbonCategory::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    // Preset to the category itself, which the caller finds together with S_FALSE when no panel is
    // hit.
    pvarChild->vt = VT_I4;
    pvarChild->lVal = 0;
    if (m_pParentRibbonBar == NULL || m_pParentRibbonBar->GetSafeHwnd() == NULL) return S_FALSE;
    CPoint point(xLeft, yTop);
    m_pParentRibbonBar->ScreenToClient(&point);
    for (INT_PTR i = 0; i < m_arPanels.GetSize(); ++i) {
        if (!m_arPanels[i]->GetRect().PtInRect(point)) continue;
        // Leaves the data of the hit panel in m_AccData, the same member that accLocation fills.
        m_arPanels[i]->GetAccData(m_pParentRibbonBar, m_AccData);
        pvarChild->vt = VT_DISPATCH;
        pvarChild->pdispVal = m_arPanels[i]->GetAccessible();
        return S_OK;
    }
    return S_FALSE;
}

// Loads one panel's data into m_AccData. It is cleared first, so a bad ID leaves nothing of an
// earlier child behind.
BOOL CRuzaRibbonCategory::UpdateAccChildData(long child) {
    m_AccData.Clear();
    if (child < 1 || child > (long)m_arPanels.GetSize()) return FALSE;
    return m_arPanels[child - 1]->GetAccData(m_pParentRibbonBar, m_AccData);
}

// Reports the stored name, not the customized one from GetDisplayName. The rectangle is in screen
// coordinates, or stays as laid out when the bar has no window.
BOOL CRuzaRibbonCategory::GetAccData(CWnd*, CRuzaAccessibilityData& data) {
    data.Clear();
    data.m_strAccName = m_strName;
    data.m_strAccValue = _T("Group");
    data.m_nAccRole = ROLE_SYSTEM_TOOLBAR;
    data.m_dwAccState = 0;
    CRect rect = m_rect;
    if (m_pParentRibbonBar != NULL && m_pParentRibbonBar->GetSafeHwnd() != NULL) m_pParentRibbonBar->ClientToScreen(&rect);
    data.m_rectAccLocation = rect;
    return TRUE;
}
