// The toolbar as an accessible object: its children are the accessible
// buttons, numbered from 1 in list order (the one numbering every query
// here uses); a reader may press a button or reach an open menu's popup.
#include "ui/toolbars/RuzaToolBar.h"

#include "ole/oleacc.h"
#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

namespace {
// Callers test this before they read lVal, since a child number is meaningful only in a VT_I4
// variant.
BOOL AccIsI4(const VARIANT& v) { return v.vt == VT_I4; }

// Fills type and value together so a query can end in one return. The variant is pure output: old
// contents are overwritten, not cleared.
HRESULT AccAnswerChild(VARIANT* out, long id) {
    out->vt = VT_I4;
    out->lVal = id;
    return S_OK;
}
}  // namespace

// Counts the buttons that report accessible children until the count reaches childId. With an
// accessible button, a skipped one and another accessible one, number 2 is the third in the list.
// The count starts at 1, so zero and negative numbers find nothing.
CRuzaToolbarButton* CRuzaToolBar::GetAccessibleButton(int childId) const {
    int count = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        // accHitTest repeats this test in its own walk; the two must skip the same buttons, or a
        // hit would name a different button than a lookup.
        if (button == NULL || button->GetAccessibleChildCount() <= 0)
            continue;
        if (++count == childId)
            return button;
    }
    return NULL;
}

// Clearing comes first, so a number that matches no button leaves m_AccData empty instead of
// describing the button asked about before.
BOOL CRuzaToolBar::UpdateAccChildData(long childId) {
    m_AccData.Clear();
    CRuzaToolbarButton* button = GetAccessibleButton((int)childId);
    if (button == NULL)
        return FALSE;
    button->SetAccessibleData(this, m_AccData);
    return TRUE;
}

HRESULT CRuzaToolBar::get_accChildCount(long* count) {
    if (count == NULL)
        return E_INVALIDARG;
    *count = GetAccessibleButtonCount();
    return S_OK;
}

// Hands out an object only for a menu button whose popup has a window. In the other cases S_FALSE
// with a NULL pointer tells the reader to query the child through the bar by its number.
HRESULT CRuzaToolBar::get_accChild(VARIANT child, IDispatch** dispatch) {
    if (dispatch == NULL)
        return E_INVALIDARG;
    *dispatch = NULL;
    if (!AccIsI4(child) || child.lVal == CHILDID_SELF)
        return S_FALSE;
    // An unknown number gives a NULL button, which the cast passes on as NULL, so it ends in the
    // same S_FALSE as a plain button.
    auto* menuButton = DYNAMIC_DOWNCAST(CRuzaToolbarMenuButton, GetAccessibleButton(child.lVal));
    CRuzaPopupMenu* popup = menuButton != NULL ? menuButton->GetPopupMenu() : NULL;
    if (popup == NULL || popup->GetSafeHwnd() == NULL)
        return S_FALSE;
    return AccessibleObjectFromWindow(popup->GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IAccessible,
                                      (void**)dispatch);
}

HRESULT CRuzaToolBar::get_accRole(VARIANT child, VARIANT* role) {
    if (role == NULL)
        return E_INVALIDARG;
    if (AccIsI4(child) && child.lVal == CHILDID_SELF)
        return AccAnswerChild(role, ROLE_SYSTEM_CLIENT);
    return CRuzaBaseToolBar::get_accRole(child, role);
}

HRESULT CRuzaToolBar::get_accState(VARIANT child, VARIANT* state) {
    if (state == NULL)
        return E_INVALIDARG;
    if (AccIsI4(child) && child.lVal == CHILDID_SELF)
        return AccAnswerChild(state, 0);
    return CRuzaBaseToolBar::get_accState(child, state);
}

// Steps through the child numbers without wrapping. With three children, NEXT from 2 answers 3 and
// NEXT from 3 gives S_FALSE. Other directions, such as up and down, also give S_FALSE, with end
// left empty.
HRESULT CRuzaToolBar::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == NULL || !AccIsI4(start))
        return E_INVALIDARG;
    ::VariantInit(end);
    const long count = GetAccessibleButtonCount();
    const long from = start.lVal;
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
        // A bar without accessible children has no first or last one.
        if (from != CHILDID_SELF || count == 0)
            return S_FALSE;
        return AccAnswerChild(end, direction == NAVDIR_FIRSTCHILD ? 1 : count);
    case NAVDIR_LEFT:
    case NAVDIR_PREVIOUS:
        // Without the second test, a step back from child 1 would answer 0, which is CHILDID_SELF,
        // the bar itself.
        if (from == CHILDID_SELF || from - 1 <= 0)
            return S_FALSE;
        return AccAnswerChild(end, from - 1);
    case NAVDIR_RIGHT:
    case NAVDIR_NEXT:
        if (from == CHILDID_SELF || from + 1 > count)
            return S_FALSE;
        return AccAnswerChild(end, from + 1);
    default:
        return S_FALSE;
    }
}

HRESULT CRuzaToolBar::accHitTest(long x, long y, VARIANT* child) {
    if (child == NULL)
        return E_INVALIDARG;
    // The bar is the answer unless a button below replaces it, so a point between buttons still
    // gets a valid child.
    AccAnswerChild(child, CHILDID_SELF);
    CPoint point(x, y);
    ScreenToClient(&point);
    // The same numbering as every other query: only accessible buttons
    // count, whether or not their menu is open.
    long id = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
        if (button == NULL || button->GetAccessibleChildCount() <= 0)
            continue;
        ++id;
        if (button->m_rect.PtInRect(point)) {
            // A hit also loads m_AccData for that button, as UpdateAccChildData would, but without
            // a second walk through the list.
            m_AccData.Clear();
            button->SetAccessibleData(this, m_AccData);
            return AccAnswerChild(child, id);
        }
    }
    return S_OK;
}

HRESULT CRuzaToolBar::accDoDefaultAction(VARIANT child) {
    if (!AccIsI4(child))
        return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF)
        return S_OK;
    CRuzaToolbarButton* button = GetAccessibleButton(child.lVal);
    if (button == NULL)
        return S_OK;
    // Copied before the click, because the button must not be read once its handler has run.
    const UINT id = button->m_nID;
    if (id == 0 || id == (UINT)-1) {
        button->OnClick(this, FALSE);
        return S_OK;
    }
    // The click may destroy the bar, so the guard is asked before GetOwner touches it. A TRUE from
    // OnClickUp means the click was dealt with and no command is sent.
    const CRuzaWindowGuard guard(this);
    if (button->OnClickUp() || !guard.IsAlive())
        return S_OK;
    // Sent with a zero high word and lParam, as a menu choice is. Nothing after it uses the bar,
    // which the command's handler may destroy.
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_COMMAND, id);
    return S_OK;
}
