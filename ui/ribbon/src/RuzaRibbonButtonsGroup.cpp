// The buttons group: its children in one row, their images from the
// group's strips, and the element operations passed on to them.
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"

#include "ui/foundation/RuzaImageDrawScope.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/ZOROZevuziRtatusBar.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

// Holds child elements in a single row and owns them, answering most element operations by passing
// them to each child in order. AddButton and ReplaceByID accept only an element without an owner
// and make the group its owner, and RemoveAll clears that owner before deleting. Layout takes two
// steps: GetRegularSize measures the children, then OnAfterChangeRect places them in the rectangle
// the group was given. A child without room gets an empty rectangle, which OnDraw and HitTest pass
// over. Images come from three optional strips, and DrawChildImage picks one by the child's state.
IMPLEMENT_DYNCREATE(CRuzaRibbonButtonsGroup, CRuzaBaseRibbonElement)

CRuzaRibbonButtonsGroup::CRuzaRibbonButtonsGroup() = default;

CRuzaRibbonButtonsGroup::~CRuzaRibbonButtonsGroup() { RemoveAll(); }

// Ownership passes to the group only when the result is TRUE. After FALSE the caller still owns
// the element and must delete it, as CopyFrom does.
BOOL CRuzaRibbonButtonsGroup::AddButton(CRuzaBaseRibbonElement* element) {
    if (element == NULL || element == this || element->GetOwnerContainer() != NULL) return FALSE;
    // An element that already contains this group would close a ring of owners, and deleting
    // either one would then come back to itself.
    if (element->Find(this) != NULL) return FALSE;
    // An element found anywhere below a present child is refused too, since it would be reached
    // twice and deleted twice.
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        if (m_arButtons[i]->Find(element) != NULL) return FALSE;
    element->SetParentCategory(m_pParent);
    element->SetParentGroup(this);
    // A group already switched to backstage mode passes that on to children added later;
    // SetBackstageViewMode reaches only those present when it runs.
    if (m_bIsBackstageViewMode) element->SetBackstageViewMode();
    m_arButtons.Add(element);
    element->SetOwnerContainer(this);
    return TRUE;
}

void CRuzaRibbonButtonsGroup::ClosePopupMenu() {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->ClosePopupMenu();
    CRuzaBaseRibbonElement::ClosePopupMenu();
}

void CRuzaRibbonButtonsGroup::RemoveAll() {
    // Copies in an open popup forward to these children: it closes first.
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        if (m_arButtons[i]->GetDroppedDown() != NULL) m_arButtons[i]->ClosePopupMenu();
    // The array is emptied before the first delete, so anything that queries the group while a
    // child is being destroyed finds no children rather than dead pointers.
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> buttons;
    buttons.Copy(m_arButtons);
    m_arButtons.RemoveAll();
    for (INT_PTR i = 0; i < buttons.GetSize(); ++i) {
        buttons[i]->SetOwnerContainer(NULL);
        delete buttons[i];
    }
}

// An index out of range gives NULL, so callers can probe without checking the count first.
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::GetButton(int index) const {
    return index >= 0 && index < GetCount() ? m_arButtons[index] : NULL;
}

int CRuzaRibbonButtonsGroup::GetButtonIndex(const CRuzaBaseRibbonElement* element) const {
    if (element == NULL) return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (m_arButtons[i] == element) return i;
    return -1;
}

// A size of (0, 0) stands for a group without images of its own.
CSize CRuzaRibbonButtonsGroup::GetImageSize() const {
    return m_Images.GetCount() > 0 ? m_Images.GetImageSize() : CSize(0, 0);
}

// All three strips are cleared first, so passing NULL for one drops its old images instead of
// keeping them.
void CRuzaRibbonButtonsGroup::SetImages(CRuzaToolBarImages* pImages, CRuzaToolBarImages* pHotImages,
                                        CRuzaToolBarImages* pDisabledImages) {
    m_Images.Clear();
    m_HotImages.Clear();
    m_DisabledImages.Clear();
    if (pImages != NULL) pImages->CopyTo(m_Images);
    if (pHotImages != NULL) pHotImages->CopyTo(m_HotImages);
    if (pDisabledImages != NULL) pDisabledImages->CopyTo(m_DisabledImages);
}

HICON CRuzaRibbonButtonsGroup::ExtractIcon(int image) {
    return image >= 0 && image < m_Images.GetCount() ? m_Images.ExtractIcon(image) : NULL;
}

// Disabled wins over highlighted, and a special strip is used only if it holds images; otherwise
// the normal strip serves. The index is checked against the chosen strip with no falling back:
// with ten normal images and four disabled ones, image 6 of a disabled child draws nothing.
void CRuzaRibbonButtonsGroup::DrawChildImage(CDC* pDC, CRect rect, CRuzaBaseRibbonElement* child, int image) {
    if (pDC == NULL || child == NULL) return;
    CRuzaToolBarImages* strip = &m_Images;
    if (child->IsDisabled() && m_DisabledImages.GetCount() > 0)
        strip = &m_DisabledImages;
    else if (child->IsHighlighted() && m_HotImages.GetCount() > 0)
        strip = &m_HotImages;
    // An index beyond the strip draws nothing.
    if (strip->GetCount() == 0 || image < 0 || image >= strip->GetCount()) return;
    CRuzaImageDrawScope scope;
    // A failed BeginDraw leaves without EndDraw, which belongs only to a successful begin.
    if (!strip->BeginDraw(scope)) return;
    // Disabled drawing is requested only when there is no disabled strip, because images from that
    // strip already show the disabled state.
    strip->Draw(pDC, rect.left + 1, rect.top, image, FALSE, child->IsDisabled() && m_DisabledImages.GetCount() == 0);
    strip->EndDraw(scope);
}

// ---------------------------------------------------------------- size and layout

CSize CRuzaRibbonButtonsGroup::GetRegularSize(CDC* pDC) {
    // Widths add up and the tallest child sets the height. Children of 20 by 22 and 30 by 24 give
    // 50 by 24; on a status bar that becomes 52 by 24, and in a ribbon panel with an extra margin
    // of 3 it becomes 56 by 24.
    int cx = 0;
    int cy = 0;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        CRuzaBaseRibbonElement* child = m_arButtons[i];
        // The initial mode and the text size are set first because the size read next has to
        // reflect both.
        child->SetInitialMode(TRUE);
        child->OnCalcTextSize(pDC);
        const CSize size = child->GetSize(pDC);
        cx += size.cx;
        cy = std::max<int>(cy, size.cy);
    }
    if (m_bIsOnStatusBar) cx += 2;
    // OnAfterChangeRect takes this margin off again under the same condition. The two tests must
    // stay alike, or the row would be laid out in a width it was not measured for.
    if (!IsQuickAccessToolbar() && !m_bIsOnStatusBar && m_pParentMenu == NULL)
        cx += 2 * CRuzaVisualManager::GetInstance()->GetRibbonElementExtraMargin();
    return CSize(cx, cy);
}

// Places the children from left to right in the group's rectangle and hides those that do not fit.
// On the quick access toolbar the last child is reserved: it keeps its place however little room
// is left.
void CRuzaRibbonButtonsGroup::OnAfterChangeRect(CDC* pDC) {
    CRuzaBaseRibbonElement::OnAfterChangeRect(pDC);
    const BOOL qat = IsQuickAccessToolbar();
    int topOffset = 0;
    if (qat) {
        // In the caption the bar draws for the frame the toolbar starts at
        // its top.
        const CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
        topOffset = bar != NULL && bar->IsReplaceFrameCaption() && bar->IsQuickAccessToolbarOnTop() ? 0 : 2;
    } else if (m_bIsOnStatusBar) {
        topOffset = 1;
    }
    const int leftOffset = qat ? 2 : 0;
    const int bottomOffset = qat || m_bIsOnStatusBar ? 1 : 0;
    CRect rectGroup = m_rect;
    // A quick access toolbar 26 high with a top offset of 2 leaves 26 - 2 - 1 = 23 for its
    // children; on a status bar it is 26 - 1 - 1 = 24.
    const int height = rectGroup.Height() - topOffset - bottomOffset;
    if (!qat && !m_bIsOnStatusBar && m_pParentMenu == NULL) {
        const int margin = CRuzaVisualManager::GetInstance()->GetRibbonElementExtraMargin();
        rectGroup.DeflateRect(margin, 0);
    }
    int right = rectGroup.right;
    const int count = GetCount();
    // The reserved child's width comes off before the others are placed. In a toolbar from 0 to
    // 100 with a reserved child 12 wide, the limit is 88: children of 40 and 40 end at 42 and 82,
    // a third of 20 would reach 102 and is hidden, and the reserved one takes 82 to 94.
    if (qat && count > 0 && !rectGroup.IsRectEmpty()) right -= m_arButtons[count - 1]->GetSize(pDC).cx;
    int x = rectGroup.left + leftOffset;
    BOOL hidden = FALSE;
    for (int i = 0; i < count; ++i) {
        CRuzaBaseRibbonElement* child = m_arButtons[i];
        // A child is allowed by default, and the bar's answer replaces that only if the child has
        // a bar.
        child->SetAllowedByRibbonBar(TRUE);
        if (child->GetTopLevelRibbonBar() != NULL)
            child->SetAllowedByRibbonBar(child->GetTopLevelRibbonBar()->IsGroupChildShown(this));
        const BOOL reserved = qat && i == count - 1;
        if (rectGroup.IsRectEmpty()) {
            child->SetRect(CRect(0, 0, 0, 0));
        } else {
            child->SetParentCategory(m_pParent);
            const CSize size = child->GetSize(pDC);
            const BOOL fits = x + size.cx <= right || reserved;
            // A hidden child does not advance x, so a narrower one after it may still fit. The
            // hidden flag stays set across the separators that follow and is cleared by the next
            // child shown, so no separator is left standing for a hidden neighbour.
            if (!reserved && (!fits || (hidden && child->IsSeparator()))) {
                // No room: the child is not shown, nor a separator after it.
                child->SetRect(CRect(0, 0, 0, 0));
                hidden = TRUE;
            } else {
                // The reserved child starts at the group's own top edge, without the offset, and
                // is one pixel shorter than the rest.
                const int top = reserved ? m_rect.top : m_rect.top + topOffset;
                child->SetRect(CRect(x, top, x + size.cx, top + (reserved ? height - 1 : height)));
                x += size.cx;
                hidden = FALSE;
            }
        }
        // Hidden children are told as well, so that anything they lay out inside themselves
        // follows the empty rectangle.
        child->OnAfterChangeRect(pDC);
        // Locations go by position in the array, with hidden children counted.
        if (count == 1)
            child->SetLocation(RibbonElementSingleInGroup);
        else if (i == 0)
            child->SetLocation(RibbonElementFirstInGroup);
        else if (i == count - 1)
            child->SetLocation(RibbonElementLastInGroup);
        else
            child->SetLocation(RibbonElementMiddleInGroup);
    }
}

// ---------------------------------------------------------------- drawing

void CRuzaRibbonButtonsGroup::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    const COLORREF clrText = CRuzaVisualManager::GetInstance()->OnDrawRibbonButtonsGroup(pDC, this, m_rect);
    // A colour of -1 means the visual manager set no text colour. The device context is then left
    // alone, and the restore at the end is skipped by the same test.
    const COLORREF clrOld = clrText != (COLORREF)-1 ? pDC->SetTextColor(clrText) : (COLORREF)-1;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        CRuzaBaseRibbonElement* child = m_arButtons[i];
        if (child->GetLayoutRect().IsRectEmpty()) continue;
        CRuzaRibbonBar* bar = child->GetTopLevelRibbonBar();
        // A bar with locked commands affects this group's children only on the quick access
        // toolbar or when m_bDisableWithRibbonBar is set.
        const BOOL locked =
            (IsQuickAccessToolbar() || m_bDisableWithRibbonBar) && bar != NULL && bar->AreCommandsLocked();
        // A child with a small image shows only the image.
        child->DrawAs(pDC, locked, child->GetImageSize(1) != CSize(0, 0));
    }
    if (clrText != (COLORREF)-1) pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------- forwarding

void CRuzaRibbonButtonsGroup::SetPadding(const CSize& sizePadding) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->SetPadding(sizePadding);
}

void CRuzaRibbonButtonsGroup::OnShow(BOOL bShow) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->OnShow(bShow);
}

// Answers with the direct child under the point and does not look inside it, so a nested container
// is returned as a whole. An empty rectangle contains no point, which keeps hidden children from
// being hit.
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::HitTest(CPoint point) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        if (m_arButtons[i]->GetLayoutRect().PtInRect(point)) return m_arButtons[i];
    return NULL;
}

// The base class records the value for the group itself before the children receive it. The
// category, menu, backstage and custom setters below work the same way.
void CRuzaRibbonButtonsGroup::SetParentRibbonBar(CRuzaRibbonBar* pRibbonBar) {
    CRuzaBaseRibbonElement::SetParentRibbonBar(pRibbonBar);
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->SetParentRibbonBar(pRibbonBar);
}

void CRuzaRibbonButtonsGroup::SetParentCategory(CRuzaRibbonCategory* pParent) {
    CRuzaBaseRibbonElement::SetParentCategory(pParent);
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->SetParentCategory(pParent);
}

void CRuzaRibbonButtonsGroup::SetParentMenu(CRuzaRibbonPanelMenuBar* pMenuBar) {
    CRuzaBaseRibbonElement::SetParentMenu(pMenuBar);
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->SetParentMenu(pMenuBar);
}

void CRuzaRibbonButtonsGroup::SetBackstageViewMode() {
    CRuzaBaseRibbonElement::SetBackstageViewMode();
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->SetBackstageViewMode();
}

void CRuzaRibbonButtonsGroup::SetCustom() {
    CRuzaBaseRibbonElement::SetCustom();
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->SetCustom();
}

void CRuzaRibbonButtonsGroup::CopyFrom(const CRuzaBaseRibbonElement& s) {
    const CRuzaRibbonButtonsGroup* src =
        DYNAMIC_DOWNCAST(CRuzaRibbonButtonsGroup, const_cast<CRuzaBaseRibbonElement*>(&s));
    // Copying a group onto itself has to stop here, because RemoveAll would delete the very
    // children about to be copied.
    if (src == this) return;
    CRuzaBaseRibbonElement::CopyFrom(s);
    RemoveAll();
    // A source that is not a group gives only its base settings and leaves this group without
    // children.
    if (src == NULL) return;
    for (INT_PTR i = 0; i < src->m_arButtons.GetSize(); ++i) {
        CRuzaBaseRibbonElement* source = src->m_arButtons[i];
        CRuzaBaseRibbonElement* copy = source->CreateCopy();
        // A child that cannot be copied is left out, so the copy may hold fewer children than its
        // source. SetOriginal then finds unequal counts and links none of them.
        if (copy == NULL) continue;
        if (!AddButton(copy)) delete copy;
    }
    const_cast<CRuzaRibbonButtonsGroup*>(src)->m_Images.CopyTo(m_Images);
    const_cast<CRuzaRibbonButtonsGroup*>(src)->m_HotImages.CopyTo(m_HotImages);
    const_cast<CRuzaRibbonButtonsGroup*>(src)->m_DisabledImages.CopyTo(m_DisabledImages);
}

// Children are paired with the original's by index, which is only sound while both groups have the
// same number. With unequal counts, a NULL original or one that is not a group, the children keep
// the links they had.
void CRuzaRibbonButtonsGroup::SetOriginal(CRuzaBaseRibbonElement* pOriginal) {
    CRuzaBaseRibbonElement::SetOriginal(pOriginal);
    CRuzaRibbonButtonsGroup* group = DYNAMIC_DOWNCAST(CRuzaRibbonButtonsGroup, pOriginal);
    if (group == NULL || group->GetCount() != GetCount()) return;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->SetOriginal(group->m_arButtons[i]);
}

// The group gets no entry of its own. The result is the index from the last child, or -1 for an
// empty group.
int CRuzaRibbonButtonsGroup::AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL bDeep) {
    int index = -1;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) index = m_arButtons[i]->AddToListBox(pWndListBox, bDeep);
    return index;
}

// Children become rows directly under the given parent, since the group adds no row for itself.
// The last child's row is returned, or NULL when there are no children.
CRuzaGridRow* CRuzaRibbonButtonsGroup::AddToGrid(CRuzaGridCtrl* pGrid, CRuzaGridRow* pParent) {
    CRuzaGridRow* row = NULL;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) row = m_arButtons[i]->AddToGrid(pGrid, pParent);
    return row;
}

void CRuzaRibbonButtonsGroup::CleanUpSizes() {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->CleanUpSizes();
}

// Children are searched first and the base class last. AddButton relies on this search to detect
// rings and duplicates.
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::Find(const CRuzaBaseRibbonElement* pElement) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* found = m_arButtons[i]->Find(pElement)) return found;
    return CRuzaBaseRibbonElement::Find(pElement);
}

// Expands to a whole function body, including its final return, so nothing may follow it. The
// first child with an answer wins, and the group does not offer itself, unlike in Find.
#define RUZA_GROUP_FIRST_ANSWER(call)                                                  \
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)                               \
        if (CRuzaBaseRibbonElement* found = m_arButtons[i]->call) return found;       \
    return NULL;

CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::FindByID(UINT uiCmdID) { RUZA_GROUP_FIRST_ANSWER(FindByID(uiCmdID)) }
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::FindByIDNonCustom(UINT uiCmdID) {
    RUZA_GROUP_FIRST_ANSWER(FindByIDNonCustom(uiCmdID))
}
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::FindByData(DWORD_PTR dwData) { RUZA_GROUP_FIRST_ANSWER(FindByData(dwData)) }
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::FindByOriginal(CRuzaBaseRibbonElement* pOriginal) {
    RUZA_GROUP_FIRST_ANSWER(FindByOriginal(pOriginal))
}
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::GetPressed() { RUZA_GROUP_FIRST_ANSWER(GetPressed()) }
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::GetDroppedDown() { RUZA_GROUP_FIRST_ANSWER(GetDroppedDown()) }
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::GetHighlighted() { RUZA_GROUP_FIRST_ANSWER(GetHighlighted()) }
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::GetFocused() { RUZA_GROUP_FIRST_ANSWER(GetFocused()) }
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::GetFirstTabStop() { RUZA_GROUP_FIRST_ANSWER(GetFirstTabStop()) }

#undef RUZA_GROUP_FIRST_ANSWER

// Walks backwards, so the last child with a tab stop answers; the macro cannot be used because it
// runs forwards.
CRuzaBaseRibbonElement* CRuzaRibbonButtonsGroup::GetLastTabStop() {
    for (INT_PTR i = m_arButtons.GetSize() - 1; i >= 0; --i)
        if (CRuzaBaseRibbonElement* found = m_arButtons[i]->GetLastTabStop()) return found;
    return NULL;
}

// This and the collecting methods below pass one array through the children in order, and the
// group adds no entry for itself.
void CRuzaRibbonButtonsGroup::AddToKeyList(CRuzaRibbonKeyTipArray& arElems) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->AddToKeyList(arElems);
}

void CRuzaRibbonButtonsGroup::GetElementsByID(UINT uiCmdID, CRuzaRibbonElementArray& arElements) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->GetElementsByID(uiCmdID, arElements);
}

void CRuzaRibbonButtonsGroup::GetVisibleElements(CRuzaRibbonElementArray& arElements) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->GetVisibleElements(arElements);
}

void CRuzaRibbonButtonsGroup::GetElementsByName(LPCTSTR lpszName, CRuzaRibbonElementArray& arElements,
                                                DWORD dwFlags) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->GetElementsByName(lpszName, arElements, dwFlags);
}

void CRuzaRibbonButtonsGroup::GetElements(CRuzaRibbonElementArray& arElements) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->GetElements(arElements);
}

void CRuzaRibbonButtonsGroup::OnRTLChanged(BOOL bIsRTL) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->OnRTLChanged(bIsRTL);
}

void CRuzaRibbonButtonsGroup::GetItemIDsList(CList<UINT, UINT>& lstItems) const {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->GetItemIDsList(lstItems);
}

// A single child that refuses decides for the group, while an empty group allows it.
BOOL CRuzaRibbonButtonsGroup::AllowsNonCollapsiblePanel() const {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        if (!m_arButtons[i]->AllowsNonCollapsiblePanel()) return FALSE;
    return TRUE;
}

void CRuzaRibbonButtonsGroup::OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i)
        m_arButtons[i]->OnUpdateCmdUI(pCmdUI, pTarget, bDisableIfNoHndler);
}

// Replaces the first match in a depth-first search, where a child's own ID is tested before its
// contents. The group takes ownership of the new element only when the result is TRUE; after FALSE
// it still belongs to the caller.
BOOL CRuzaRibbonButtonsGroup::ReplaceByID(UINT uiCmdID, CRuzaBaseRibbonElement* pElem) {
    if (pElem == NULL || pElem == this || pElem->GetOwnerContainer() != NULL) return FALSE;
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) {
        CRuzaBaseRibbonElement* child = m_arButtons[i];
        // The new element must not already sit in or below a child, or it would end up in two
        // places.
        if (child == pElem || child->Find(pElem) != NULL) return FALSE;
        if (child->GetID() == uiCmdID) {
            // An open popup may still refer to the child, so it closes before the child is
            // deleted.
            if (child->GetDroppedDown() != NULL) child->ClosePopupMenu();
            // The new element takes over the old one's settings, so this must run while the old
            // child still exists.
            pElem->CopyFrom(*child);
            pElem->SetParentGroup(this);
            pElem->SetOwnerContainer(this);
            // Overwriting the slot keeps the position in the row, and doing it before the delete
            // means the array holds no pointer to a dead child.
            m_arButtons[i] = pElem;
            child->SetOwnerContainer(NULL);
            delete child;
            return TRUE;
        }
        if (child->ReplaceByID(uiCmdID, pElem)) return TRUE;
    }
    return FALSE;
}

// The last child decides, since a separator after the group would stand next to it. An empty group
// allows none.
BOOL CRuzaRibbonButtonsGroup::IsGroupSeparatorAllowed() const {
    return GetCount() > 0 ? m_arButtons[GetCount() - 1]->IsGroupSeparatorAllowed() : FALSE;
}

void CRuzaRibbonButtonsGroup::OnChangeVisualManager() {
    for (INT_PTR i = 0; i < m_arButtons.GetSize(); ++i) m_arButtons[i]->OnChangeVisualManager();
}
