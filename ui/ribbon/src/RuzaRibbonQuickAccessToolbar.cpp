// The quick access toolbar: its commands before the customize button, the
// commands that did not fit, key tips by position and accessibility.
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"

#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonMainButton.h"
#include "ui/ribbon/RuzaRibbonQuickAccessCustomizeButton.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaRibbonQuickAccessToolbar, CRuzaRibbonButtonsGroup)

namespace {
const int kBelowRibbonShift = 6;  // the customize button's gap below the ribbon
}  // namespace

// The customize button goes in first and is kept as the last child from then on, so GetCount() - 1
// is the number of commands throughout this class.
CRuzaRibbonQuickAccessToolbar::CRuzaRibbonQuickAccessToolbar()
    : m_pCustomizeButton(new CRuzaRibbonQuickAccessCustomizeButton) {
    m_rectCommands.SetRectEmpty();
    CRuzaRibbonButtonsGroup::AddButton(m_pCustomizeButton);
}

// The group deletes every child, the customize button with them.
CRuzaRibbonQuickAccessToolbar::~CRuzaRibbonQuickAccessToolbar() = default;

// The toolbar keeps a copy and the caller keeps pElement. The copy belongs to the group once
// AddButton takes it, and is deleted here if it is refused.
BOOL CRuzaRibbonQuickAccessToolbar::Add(CRuzaBaseRibbonElement* pElement) {
    if (pElement == NULL) return FALSE;
    CRuzaBaseRibbonElement* pCopy = pElement->CreateQATCopy();
    if (pCopy == NULL) return FALSE;
    pCopy->SetParentGroup(this);
    pCopy->SetParentRibbonBar(GetTopLevelRibbonBar());
    if (!AddButton(pCopy)) {
        delete pCopy;
        return FALSE;
    }
    return TRUE;
}

// Adding C to A, B, customize first gives A, B, customize, C, and the swap then gives A, B, C,
// customize. Keys go by position and are renumbered after it.
BOOL CRuzaRibbonQuickAccessToolbar::AddButton(CRuzaBaseRibbonElement* element) {
    if (!CRuzaRibbonButtonsGroup::AddButton(element)) return FALSE;
    // The group appended it: it moves in front of the customize button.
    const INT_PTR last = m_arButtons.GetSize() - 1;
    if (last > 0 && m_arButtons[last - 1] == m_pCustomizeButton) {
        m_arButtons[last - 1] = element;
        m_arButtons[last] = m_pCustomizeButton;
    }
    RebuildKeys();
    RebuildHiddenItems();
    return TRUE;
}

void CRuzaRibbonQuickAccessToolbar::RemoveAll() {
    // The popup shows the very elements that are about to be deleted, so it is closed first, and
    // the list of bare pointers to them is emptied before they go.
    if (m_pCustomizeButton->GetDroppedDown() != NULL) m_pCustomizeButton->ClosePopupMenu();
    m_pCustomizeButton->m_arHidden.RemoveAll();
    // The group deletes its children; the customize button is taken out
    // first and put back.
    const int index = GetButtonIndex(m_pCustomizeButton);
    if (index >= 0) m_arButtons.RemoveAt(index);
    m_pCustomizeButton->m_pOwnerContainer = NULL;
    CRuzaRibbonButtonsGroup::RemoveAll();
    CRuzaRibbonButtonsGroup::AddButton(m_pCustomizeButton);
    RebuildKeys();
}

BOOL CRuzaRibbonQuickAccessToolbar::RemoveCommand(int index) {
    // The last index is the customize button, which cannot be removed: with two commands only 0
    // and 1 are accepted.
    if (index < 0 || index >= GetCount() - 1) return FALSE;
    CRuzaBaseRibbonElement* element = m_arButtons[index];
    element->ClosePopupMenu();
    // The element leaves the array before it is deleted. m_arHidden may still point to it until
    // RebuildHiddenItems, which empties that list without reading the old entries.
    m_arButtons.RemoveAt(index);
    delete element;
    RebuildKeys();
    RebuildHiddenItems();
    return TRUE;
}

BOOL CRuzaRibbonQuickAccessToolbar::IsCaptionMode() const {
    const CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    return bar != NULL && bar->IsReplaceFrameCaption() && bar->IsQuickAccessToolbarOnTop();
}

// ---------------------------------------------------------------- keys and hidden commands

void CRuzaRibbonQuickAccessToolbar::RebuildKeys() {
    // Keys go by position: 0 to 8 get "1" to "9", 9 to 17 get "09" down to "01", and 18 to 43 get
    // "0a" to "0z". From 44 on the key is set empty, which also clears one left from an earlier
    // position. "00" is kept free for the customize button.
    const int commands = GetCount() - 1;
    for (int i = 0; i < commands; ++i) {
        CString keys;
        if (i < 9)
            keys.Format(_T("%d"), i + 1);
        else if (i < 18)
            keys.Format(_T("0%d"), 18 - i);
        else if (i < 44)
            keys.Format(_T("0%c"), (TCHAR)(_T('a') + (i - 18)));
        m_arButtons[i]->SetKeys(keys);
    }
}

void CRuzaRibbonQuickAccessToolbar::RebuildHiddenItems() {
    // A command counts as hidden when its layout rectangle is empty, so this must run again after
    // a layout. The list borrows its pointers, and an empty list is what makes the customize
    // button open its own menu.
    if (GetCount() == 0) return;
    CRuzaRibbonElementArray& hidden = m_pCustomizeButton->m_arHidden;
    hidden.RemoveAll();
    for (int i = 0; i < GetCount() - 1; ++i)
        if (m_arButtons[i]->GetLayoutRect().IsRectEmpty()) hidden.Add(m_arButtons[i]);
    // The overflow popup still offers the customization menu.
    if (hidden.GetSize() > 0 && m_pParentMenu == NULL) hidden.Add(m_pCustomizeButton);
}

// ---------------------------------------------------------------- size and layout

CSize CRuzaRibbonQuickAccessToolbar::GetRegularSize(CDC* pDC) {
    CSize size = CRuzaRibbonButtonsGroup::GetRegularSize(pDC);
    // Caption mode needs room for the margin once there is a command: a margin of 4 still adds 6.
    // The height grows by 1 there and by 3 elsewhere.
    const BOOL caption = IsCaptionMode();
    if (caption && GetCount() > 1)
        size.cx += std::max(CRuzaVisualManager::GetInstance()->GetRibbonQuickAccessToolbarMargin(), 6);
    size.cy += caption ? 1 : 3;
    return size;
}

void CRuzaRibbonQuickAccessToolbar::OnAfterChangeRect(CDC* pDC) {
    // The base places the children first, since the hidden ones are recognised by the rectangles
    // it gives them.
    CRuzaRibbonButtonsGroup::OnAfterChangeRect(pDC);
    RebuildHiddenItems();
    m_rectCommands = m_rect;
    if (GetCount() == 0) return;
    CRect rect = m_pCustomizeButton->m_rect;
    m_rectCommands.right = rect.left;
    if (GetCount() > 1) {
        CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
        if (IsCaptionMode()) {
            CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
            if (bar != NULL && !bar->IsScenicLook()) rect.OffsetRect(manager->GetRibbonQuickAccessToolbarMargin(), 0);
            if (manager->GetRibbonQuickAccessToolbarImage() > 0) {
                rect.top -= 2;
                rect.bottom -= 1;
            }
        } else {
            // The shift is made only if it fits: in a toolbar ending at 200, a button ending at
            // 193 moves to 199, while one ending at 194 stays.
            if (rect.right < m_rect.right - kBelowRibbonShift) rect.OffsetRect(kBelowRibbonShift, 0);
            rect.bottom += 1;
        }
    }
    m_pCustomizeButton->m_rect = rect;
    m_pCustomizeButton->OnAfterChangeRect(pDC);
}

// ---------------------------------------------------------------- accessibility

BOOL CRuzaRibbonQuickAccessToolbar::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    // The base fills the remaining fields and its result is ignored, because name, value, role and
    // state are set below in either case.
    CRuzaBaseRibbonElement::GetAccData(pParent, data);
    data.m_strAccName = m_strText.IsEmpty() ? CString(_T("Quick Access Toolbar")) : m_strText;
    data.m_strAccValue = data.m_strAccName;
    data.m_nAccRole = ROLE_SYSTEM_TOOLBAR;
    data.m_dwAccState = 0;
    return TRUE;
}

HRESULT CRuzaRibbonQuickAccessToolbar::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return S_FALSE;
    *ppdispParent = bar->GetAccessibleObject();
    return S_OK;
}

HRESULT CRuzaRibbonQuickAccessToolbar::get_accChildCount(long* pcountChildren) {
    if (pcountChildren == NULL) return E_INVALIDARG;
    // Child ids number the elements GetVisibleElements gives, from 1. They are not indexes into
    // m_arButtons and can change with the layout.
    CRuzaRibbonElementArray visible;
    GetVisibleElements(visible);
    *pcountChildren = (long)visible.GetSize();
    return S_OK;
}

BOOL CRuzaRibbonQuickAccessToolbar::UpdateAccChildData(long child) {
    // Cleared first, so that a child that is not found does not leave the answers for the previous
    // one.
    m_AccData.Clear();
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return FALSE;
    CRuzaRibbonElementArray visible;
    GetVisibleElements(visible);
    if (child < 1 || child > (long)visible.GetSize()) return FALSE;
    return visible[child - 1]->GetAccData(bar, m_AccData);
}

HRESULT CRuzaRibbonQuickAccessToolbar::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                                   VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL) return E_INVALIDARG;
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    CRect rect;
    if (varChild.lVal == CHILDID_SELF) {
        CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
        if (bar == NULL || bar->GetSafeHwnd() == NULL) return S_FALSE;
        rect = m_rect;
        bar->ClientToScreen(&rect);
    } else {
        UpdateAccChildData(varChild.lVal);
        // GetAccData was given the bar, and its rectangle is passed on as it is; only m_rect above
        // is converted to screen coordinates here.
        rect = m_AccData.m_rectAccLocation;
    }
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaRibbonQuickAccessToolbar::accHitTest(long xLeft, long yTop, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    pvarChild->vt = VT_I4;
    // The toolbar itself is the answer unless a visible element contains the point.
    pvarChild->lVal = CHILDID_SELF;
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return S_FALSE;
    CPoint point(xLeft, yTop);
    bar->ScreenToClient(&point);
    CRuzaRibbonElementArray visible;
    GetVisibleElements(visible);
    for (INT_PTR i = 0; i < visible.GetSize(); ++i) {
        if (!visible[i]->GetLayoutRect().PtInRect(point)) continue;
        pvarChild->lVal = (long)i + 1;
        visible[i]->GetAccData(bar, m_AccData);
        break;
    }
    return S_OK;
}

HRESULT CRuzaRibbonQuickAccessToolbar::accDoDefaultAction(VARIANT varChild) {
    if (varChild.vt != VT_I4) return E_INVALIDARG;
    if (varChild.lVal == CHILDID_SELF) return S_FALSE;
    CRuzaRibbonElementArray visible;
    GetVisibleElements(visible);
    if (varChild.lVal < 1 || varChild.lVal > (long)visible.GetSize()) return E_INVALIDARG;
    visible[varChild.lVal - 1]->OnAccDefaultAction();
    return S_OK;
}

CRuzaBaseAccessibleObject* CRuzaRibbonQuickAccessToolbar::NeighbourOf(long navDir) const {
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL) return NULL;
    // The toolbar's siblings are fixed: the application button before it, and after it the first
    // visible context caption or, without one, the tab group.
    if (navDir == NAVDIR_LEFT || navDir == NAVDIR_PREVIOUS) return bar->GetApplicationButton();
    CRuzaRibbonElementArray captions;
    bar->GetVisibleContextCaptions(captions);
    if (captions.GetSize() > 0) return captions[0];
    return &bar->GetTabGroup();
}

HRESULT CRuzaRibbonQuickAccessToolbar::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) {
    if (pvarEndUpAt == NULL) return E_INVALIDARG;
    // Set first, so that a caller finds an empty variant on the later failure returns.
    pvarEndUpAt->vt = VT_EMPTY;
    if (varStart.vt != VT_I4) return E_INVALIDARG;
    const long start = varStart.lVal;
    long count = 0;
    get_accChildCount(&count);
    const BOOL back = navDir == NAVDIR_LEFT || navDir == NAVDIR_PREVIOUS;
    const BOOL forward = navDir == NAVDIR_RIGHT || navDir == NAVDIR_NEXT;
    long target = 0;
    // Moves between children stop at the ends: with five of them, right from 5 and left from 1
    // both give 0 and end in S_FALSE.
    if (start > 0) {
        if (back)
            target = start - 1;
        else if (forward)
            target = start + 1 <= count ? start + 1 : 0;
        if (target < 1) return S_FALSE;
    } else if (navDir == NAVDIR_FIRSTCHILD || navDir == NAVDIR_LASTCHILD) {
        target = navDir == NAVDIR_FIRSTCHILD ? 1 : count;
        if (target < 1) return S_FALSE;
    } else if (back || forward) {
        // From the toolbar itself the move leads to another object, so the answer is a dispatch
        // pointer, not a child id.
        CRuzaBaseAccessibleObject* neighbour = NeighbourOf(navDir);
        if (neighbour == NULL) return S_FALSE;
        pvarEndUpAt->vt = VT_DISPATCH;
        pvarEndUpAt->pdispVal = neighbour->GetAccessible();
        return S_OK;
    } else {
        return S_FALSE;
    }
    pvarEndUpAt->vt = VT_I4;
    pvarEndUpAt->lVal = target;
    return S_OK;
}
