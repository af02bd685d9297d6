/*
 * Builds the ribbon bar, owns and tears down its parts, finds which element is open or carries a
 * given command, and works out where keyboard focus goes next. Categories live in one array, and
 * the tab list holds only pointers to the tabs inside them, so it is rebuilt whenever a category
 * is added or removed. Removing a category has to clear the pointers into it before another one
 * becomes active. The focus search uses only the element list, the rectangles passed in and the
 * Shift key state, and it returns either an element or a scroll request.
 */
#include "ui/ribbon/RuzaRibbonBar.h"

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonTab.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonBar, CRuzaControlBar)

CRuzaRibbonBar::CRuzaRibbonBar()
    : m_nScenicLook(-1),
      m_nToolTipHelpID(0) {
    m_QAToolbar.SetParentRibbonBar(this);
    m_TabElements.SetParentRibbonBar(this);
    // The order fixes what each index means: m_FrameButtons[0] minimizes, [1] maximizes and [2]
    // closes. The loop bound must match the length of this array.
    const UINT commands[] = {SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    for (int i = 0; i < 3; ++i) {
        m_FrameButtons[i].SetID(commands[i]);
        m_FrameButtons[i].SetParentRibbonBar(this);
    }
}

// A non-negative m_nScenicLook overrides the visual manager: 0 gives FALSE and 1 gives TRUE. The
// constructor's -1 leaves the choice to the current visual manager.
BOOL CRuzaRibbonBar::IsScenicLook() const {
    if (m_nScenicLook >= 0) {
        return m_nScenicLook != 0;
    }
    return CRuzaVisualManager::GetInstance()->IsRibbonScenicLook();
}


// The bar owns all of these by raw pointer. The print preview category needs no delete of its own,
// since SetPrintPreviewCategory puts it into m_arCategories and it would otherwise be freed twice.
CRuzaRibbonBar::~CRuzaRibbonBar() {
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        delete m_arKeyTips[i];
    }
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        delete m_arCategories[i];
    }
    delete m_pMainButton;
    delete m_pMainCategory;
    delete m_pBackstageCategory;
    for (INT_PTR i = 0; i < m_arContextCaptions.GetSize(); ++i) delete m_arContextCaptions[i];
}

// Takes ownership of the category, which must not be NULL. It is appended, so the indexes of the
// existing categories stay valid.
void CRuzaRibbonBar::AddCategory(CRuzaRibbonCategory* category) {
    category->LinkToRibbonBar(this);
    m_arCategories.Add(category);
    m_Tabs.Rebuild(m_arCategories);
}

// Deletes the category as well as unlisting it, so the caller's pointer is dead afterwards. An
// index out of range returns FALSE and changes nothing.
BOOL CRuzaRibbonBar::RemoveCategory(int index) {
    CRuzaRibbonCategory* category = GetCategory(index);
    if (category == NULL) return FALSE;
    // The popup hangs on the category's tab, so it closes while that tab still exists.
    category->GetTab().ClosePopupMenu();
    const BOOL wasActive = category == m_pActiveCategory;
    m_arCategories.RemoveAt(index);
    m_Tabs.Rebuild(m_arCategories);
    if (category == m_pPrintPreviewCategory) m_pPrintPreviewCategory = NULL;
    if (category == m_pPrevActiveCategory) m_pPrevActiveCategory = NULL;
    // These are indexes into m_arCategories, and RemoveAt has just shifted the ones behind the
    // removed entry.
    m_arHiddenForPreview.RemoveAll();
    if (wasActive) m_pActiveCategory = NULL;
    delete category;
    // What pointed into it goes with it.
    ForgetLostElements();
    if (wasActive) {
        // The first shown category takes over. If none is shown, m_pActiveCategory stays NULL,
        // which the other methods have to allow for.
        for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
            if (IsCategoryShown(m_arCategories[i])) {
                m_pActiveCategory = m_arCategories[i];
                m_pActiveCategory->SetActive(TRUE);
                break;
            }
    }
    SetRecalcPending(FALSE);
    return TRUE;
}

CRuzaRibbonCategory* CRuzaRibbonBar::GetCategory(int index) const {
    return index >= 0 && index < GetCategoryCount() ? m_arCategories[index] : NULL;
}

namespace {

// The ribbon's own button with the custom element's command; NULL when none.
CRuzaRibbonButton* CustomImageSource(CRuzaRibbonBar& bar, const CRuzaBaseRibbonElement* element) {
    // Ids 0 and -1 do not identify a command, so a lookup by them could match an unrelated
    // element.
    if (element == NULL || element->GetID() == 0 || element->GetID() == (UINT)-1) return NULL;
    auto* source = DYNAMIC_DOWNCAST(CRuzaRibbonButton, bar.FindByID(element->GetID(), FALSE, TRUE, TRUE));
    // Neither the element itself nor another custom button may serve as the source, because a
    // custom button would look for its own image through here again.
    return source != NULL && source != element && !source->IsCustom() ? source : NULL;
}

}  // namespace

// A size of 0 by 0 means that no ribbon button supplies an image, and DrawCustomElementImage
// refuses to draw in that case.
CSize CRuzaRibbonBar::GetCustomElementImageSize(const CRuzaBaseRibbonElement* element, int type) {
    CRuzaRibbonButton* source = CustomImageSource(*this, element);
    return source != NULL ? source->GetImageSize(type) : CSize(0, 0);
}

BOOL CRuzaRibbonBar::DrawCustomElementImage(CDC* pDC, CRuzaBaseRibbonElement* element, int type, const CRect& rect) {
    CRuzaRibbonButton* source = CustomImageSource(*this, element);
    if (pDC == NULL || source == NULL || source->GetImageSize(type) == CSize(0, 0)) return FALSE;
    // The source draws in the custom element's state.
    const BOOL disabled = source->GetState(CRuzaBaseRibbonElement::StateDisabled);
    source->SetState(CRuzaBaseRibbonElement::StateDisabled, element->IsDisabled());
    source->DrawImage(pDC, type, rect);
    // The source is a live ribbon button, so its own disabled state must come back once the
    // drawing is done.
    source->SetState(CRuzaBaseRibbonElement::StateDisabled, disabled);
    return TRUE;
}

// Returns the first open element in a fixed order: main button, quick access toolbar, tab row,
// category tabs, then the contents of the categories. All tabs are checked before any category's
// contents.
CRuzaBaseRibbonElement* CRuzaRibbonBar::GetDroppedDown() const {
    if (m_pMainButton != NULL && m_pMainButton->IsDroppedDown()) return m_pMainButton;
    if (CRuzaBaseRibbonElement* element = const_cast<CRuzaRibbonQuickAccessToolbar&>(m_QAToolbar).GetDroppedDown())
        return element;
    if (CRuzaBaseRibbonElement* element = const_cast<CTabRow&>(m_TabElements).GetDroppedDown()) return element;
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i)
        if (m_arCategories[i]->GetTab().IsDroppedDown()) return &m_arCategories[i]->GetTab();
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arCategories[i]->GetDroppedDown();
        if (element != NULL) {
            return element;
        }
    }
    return NULL;
}

// The pointer carries a reference that the caller must release. NULL means there is no window yet
// or the system call failed.
IAccessible* CRuzaRibbonBar::GetAccessibleObject() {
    if (GetSafeHwnd() == NULL) {
        return NULL;
    }
    IAccessible* accessible = NULL;
    if (FAILED(::AccessibleObjectFromWindow(GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IAccessible,
                                            (void**)&accessible))) {
        return NULL;
    }
    return accessible;
}

// When no label is set, the caller's string is left untouched.
BOOL CRuzaRibbonBar::GetSeparatorLabel(CString& label) const {
    if (m_strSeparatorLabel.IsEmpty()) {
        return FALSE;
    }
    label = m_strSeparatorLabel;
    return TRUE;
}

// The output is emptied once here, and each holder then adds its matches to the same array. One
// command can therefore yield several elements, such as a panel button and its copy on the quick
// access toolbar.
void CRuzaRibbonBar::GetElementsByID(UINT nID, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& arElements,
                                     BOOL bIncludeFloaty) {
    arElements.RemoveAll();
    auto collect = [&](const CRuzaRibbonPanel* pPanel) {
        for (int i = 0; pPanel != NULL && i < pPanel->GetCount(); ++i) {
            CRuzaBaseRibbonElement* pElement = pPanel->GetElement(i);
            if (pElement != NULL) pElement->GetElementsByID(nID, arElements);
        }
    };
    // The application menu's and the backstage view's categories, the
    // tabs', the quick access toolbar and the tab row: a copy anywhere
    // takes part.
    for (const CRuzaRibbonCategory* pCategory : {m_pMainCategory, m_pBackstageCategory})
        if (pCategory != NULL) pCategory->GetElementsByID(nID, arElements);
    for (INT_PTR c = 0; c < m_arCategories.GetSize(); ++c)
        if (m_arCategories[c] != NULL) m_arCategories[c]->GetElementsByID(nID, arElements);
    m_QAToolbar.GetElementsByID(nID, arElements);
    m_TabElements.GetElementsByID(nID, arElements);
    CRuzaRibbonFloaty* pFloaty = bIncludeFloaty ? CRuzaRibbonFloaty::GetActive() : NULL;
    if (pFloaty != NULL && pFloaty->GetSafeHwnd() != NULL) collect(pFloaty->GetRibbonMenuBar().GetPanel());
}

// ---------------------------------------------------------------- categories, panels and tabs

void CRuzaRibbonBar::CTabList::Rebuild(const CArray<CRuzaRibbonCategory*, CRuzaRibbonCategory*>& categories) {
    // The list stores addresses of tabs that are part of their categories, so it must be refilled
    // before a removed category is deleted.
    m_arButtons.RemoveAll();
    for (INT_PTR i = 0; i < categories.GetSize(); ++i) m_arButtons.Add(&categories[i]->GetTab());
}

BOOL CRuzaRibbonBar::IsDirectTabActivation() const {
    return m_bDirectTabActivation || IsKindOf(RUNTIME_CLASS(CZOROZevuziRtatusBar));
}

// With overlapping elements the first in array order wins. PtInRect leaves out the right and
// bottom edges, so neighbours that share an edge never both match.
CRuzaBaseRibbonElement* CRuzaRibbonBar::GetElementFromPoint(
    CPoint point, const CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) {
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        if (elements[i] != NULL && elements[i]->GetLayoutRect().PtInRect(point)) return elements[i];
    return NULL;
}

// Tab walks the list order, while the arrow keys search by position on screen. NULL with a nonzero
// scroll asks the caller to scroll: the sign gives the direction, the size is 1 when the scroll
// button on the side being left is shown, and 2 when only the opposite one is. NULL with scroll 0
// means there is nowhere to go.
CRuzaBaseRibbonElement* CRuzaRibbonBar::FindNextFocusedElement(
    UINT key, const CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements, CRect area,
    CRuzaBaseRibbonElement* current, BOOL leftScrollShown, BOOL rightScrollShown, int& scroll) {
    scroll = 0;
    int index = -1;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i)
        if (elements[i] == current) index = (int)i;
    if (index < 0) return NULL;
    const int count = (int)elements.GetSize();
    const BOOL fromTab = current->IsKindOf(RUNTIME_CLASS(CRuzaRibbonTab));
    const BOOL scrollShown = leftScrollShown || rightScrollShown;
    if (key == VK_TAB) {
        const BOOL back = (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
        int i = index;
        for (int steps = 0; steps < count; ++steps) {
            i += back ? -1 : 1;
            if (i >= count) {
                if (scrollShown) {
                    // Running off the end with the right button shown gives 1. With only the left
                    // one shown it gives -2, back towards the start.
                    scroll = rightScrollShown ? 1 : -2;
                    return NULL;
                }
                i = 0;
            } else if (i < 0) {
                if (scrollShown) {
                    scroll = leftScrollShown ? -1 : 2;
                    return NULL;
                }
                i = count - 1;
            }
            CRuzaBaseRibbonElement* candidate = elements[i];
            if (candidate == current) return NULL;
            // From a tab, the Tab key leaves the row of tabs instead of stepping through it.
            if (fromTab && candidate->IsKindOf(RUNTIME_CLASS(CRuzaRibbonTab))) continue;
            if (candidate->IsTabStop() && !candidate->GetLayoutRect().IsRectEmpty()) return candidate;
        }
        return NULL;
    }
    // An edit that has the focus keeps the arrow keys for its caret. The Tab key was handled
    // above, so it still leaves the edit.
    if (current->HasEditFocus()) return NULL;
    constexpr int step = 5;
    const CRect rect = current->GetLayoutRect();
    if (key == VK_UP || key == VK_DOWN) {
        const int x = rect.CenterPoint().x;
        const BOOL down = key == VK_DOWN;
        // Scans two columns that move apart by 5 pixels a side: with x = 100 and spread 2 they
        // stand at 90 and 110. Sideways closeness therefore outranks vertical distance. The scan
        // ends once both columns are outside the area.
        for (int spread = 0;; ++spread) {
            const int left = x - step * spread;
            const int right = x + step * spread;
            if (left < area.left && right > area.right) break;
            for (int y = down ? rect.bottom + 1 : rect.top - 1; down ? y <= area.bottom : y >= area.top;
                 y += down ? step : -step) {
                CRuzaBaseRibbonElement* hit = GetElementFromPoint(CPoint(left, y), elements);
                if (hit == NULL || !hit->IsTabStop()) hit = GetElementFromPoint(CPoint(right, y), elements);
                if (hit != NULL && hit != current && hit->IsTabStop()) return hit;
            }
        }
        return NULL;
    }
    if (key != VK_LEFT && key != VK_RIGHT) return NULL;
    const BOOL leftKey = key == VK_LEFT;
    CRect probe(0, rect.top, 0, rect.bottom);
    // A tall element probes only with its middle third: a height of 66 loses 22 at the top and
    // bottom. Beside a stack of three rows this meets the middle one.
    if (current->IsLargeMode() || current->IsWholePanelHeight()) probe.DeflateRect(0, rect.Height() / 3);
    // The 5 pixel wide probe starts just clear of the element: with left = 100 it covers 94 to 99,
    // and with right = 140 it covers 141 to 146.
    int x = leftKey ? rect.left - 6 : rect.right + 1;
    // At most one full sweep of the area and back.
    for (int guard = 0; guard < 2 * (area.Width() / step + 2); ++guard) {
        if (leftKey && x < area.left) {
            if (scrollShown) {
                scroll = leftScrollShown ? -1 : 2;
                return NULL;
            }
            x = area.right - step;
        } else if (!leftKey && x > area.right) {
            if (scrollShown) {
                scroll = rightScrollShown ? 1 : -2;
                return NULL;
            }
            x = area.left;
        }
        // After wrapping round, the probe has come back to the current element, so nothing else
        // lies in this band.
        if (x >= rect.left && x < rect.right) return NULL;
        probe.left = x;
        probe.right = x + step;
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* candidate = elements[i];
            CRect overlap;
            if (candidate != current && candidate->IsTabStop() &&
                overlap.IntersectRect(candidate->GetLayoutRect(), probe))
                return candidate;
        }
        x += leftKey ? -step : step;
    }
    return NULL;
}
