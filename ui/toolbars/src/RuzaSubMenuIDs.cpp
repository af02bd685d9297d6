/*
 * Gives sub-menu items numeric ids by storing the number in the item text itself, between two mark
 * characters. AssignMenuIDs walks a menu tree, takes free ids from the range first to last and
 * writes the prefixed text back; ReleaseMenuIDs walks it again and frees the ids it reads there.
 * m_UseCounts is the shared state: an id with no entry is free. A global pointer gives other code
 * access to one such pool.
 */
#include "ui/toolbars/RuzaSubMenuIDs.h"

#include "user/menu.h"

namespace {
constexpr TCHAR kSubMenuIdMark = 0x0001;
constexpr int kSubMenuTextMax = 1024;
constexpr int kSubMenuMaxDepth = 32;
CRuzaSubMenuIDs* g_pSubMenuIDs = NULL;

CString SubMenuItemText(HMENU menu, int position) {
    TCHAR text[kSubMenuTextMax + 1] = {};
    ::GetMenuString(menu, position, text, kSubMenuTextMax, MF_BYPOSITION);
    return text;
}

// The state bit of a sub-menu item that takes an id.
constexpr UINT kSubMenuIdStateBit = 0x20;

// Visits the sub-menus of a menu depth first, down to the depth bound:
// visit(menu, position, sub) answers false to leave that sub-menu and the
// rest of the menu's items alone.
template <class Visit>
void SubMenuWalk(HMENU hMenu, int depth, Visit visit) {
    if (!::IsMenu(hMenu) || depth >= kSubMenuMaxDepth)
        return;
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        HMENU sub = ::GetSubMenu(hMenu, i);
        if (sub == NULL)
            continue;
        if (!visit(hMenu, i, sub))
            return;
        SubMenuWalk(sub, depth + 1, visit);
    }
}
}  // namespace

CRuzaSubMenuIDs* GetSubMenuIDs() {
    return g_pSubMenuIDs;
}

// Stores the pointer as it is; the object set before is not deleted, so its lifetime stays with
// the caller.
void SetSubMenuIDs(CRuzaSubMenuIDs* ids) {
    g_pSubMenuIDs = ids;
}

CRuzaSubMenuIDs::CRuzaSubMenuIDs(UINT first, UINT last) : m_nFirst(first), m_nLast(last), m_UseCounts(10) {
}

int CRuzaSubMenuIDs::GetUseCount(UINT id) const {
    int count = 0;
    m_UseCounts.Lookup(id, count);
    return count;
}

// Returns the lowest free id with a use count of 1: with the range 100 to 102 and 100 taken, that
// is 101. 0 means a full or unusable range, so it can't serve as an id. The test for 0 in the loop
// ends it when the last id is the largest UINT and ++id wraps.
UINT CRuzaSubMenuIDs::AllocID() {
    if (m_nFirst == 0 || m_nLast < m_nFirst)
        return 0;
    for (UINT id = m_nFirst; id != 0 && id <= m_nLast; ++id) {
        if (GetUseCount(id) == 0) {
            m_UseCounts.SetAt(id, 1);
            return id;
        }
    }
    return 0;
}

void CRuzaSubMenuIDs::AddRefID(UINT id, BOOL add) {
    if (id == 0 || id < m_nFirst || id > m_nLast)
        return;
    // A count that falls to zero or below removes the entry, which makes the id free again;
    // releasing an id that is not in use has no effect.
    const int count = GetUseCount(id) + (add ? 1 : -1);
    if (count > 0)
        m_UseCounts.SetAt(id, count);
    else
        m_UseCounts.RemoveKey(id);
}

UINT CRuzaSubMenuIDs::DecodeMenuText(CString& text) const {
    if (text.GetLength() < 3 || text[0] != kSubMenuIdMark)
        return 0;
    const int end = text.Find(kSubMenuIdMark, 1);
    // Covers both a missing second mark (-1) and two marks with no digits between them (1).
    if (end <= 1)
        return 0;
    unsigned long long id = 0;
    for (int i = 1; i < end; ++i) {
        const TCHAR c = text[i];
        if (c < _T('0') || c > _T('9'))
            return 0;
        id = id * 10 + (unsigned long long)(c - _T('0'));
        if (id > 0xFFFFFFFFull)
            return 0;  // no id: the text stays as it is
    }
    // Cuts after the last mark, so a text prefixed twice loses both prefixes. Mark, 105, mark,
    // File gives 105 and leaves File.
    text = text.Mid(text.ReverseFind(kSubMenuIdMark) + 1);
    return (UINT)id;
}

void CRuzaSubMenuIDs::EncodeMenuText(UINT id, CString& text) const {
    CString prefixed;
    prefixed.Format(_T("%c%u%c%s"), kSubMenuIdMark, id, kSubMenuIdMark, (LPCTSTR)text);
    text = prefixed;
}

void CRuzaSubMenuIDs::AssignMenuIDs(HMENU hMenu) {
    AssignAt(hMenu, 0);
}

void CRuzaSubMenuIDs::AssignAt(HMENU hMenu, int depth) {
    if (hMenu == NULL)
        return;
    SubMenuWalk(hMenu, depth, [this](HMENU menu, int i, HMENU sub) {
        // Only items whose state has the 0x20 bit take an id.
        if ((::GetMenuState(menu, i, MF_BYPOSITION) & kSubMenuIdStateBit) == 0)
            return true;
        CString text = SubMenuItemText(menu, i);
        CString decoded = text;
        // Decoding works on a copy, because it strips the prefix. An item that already carries an
        // id is left alone, so assigning twice takes no second id.
        if (DecodeMenuText(decoded) == 0) {
            const UINT id = AllocID();
            if (id == 0)
                return false;  // the pool is full
            EncodeMenuText(id, text);
            // For a popup item the high byte of the state holds its item count, which ModifyMenu
            // would read as flags, so it is masked out.
            const UINT state = ::GetMenuState(menu, i, MF_BYPOSITION) & ~0xFF00u & ~(UINT)MF_POPUP;
            ::ModifyMenu(menu, i, MF_BYPOSITION | MF_POPUP | MF_STRING | state, (UINT_PTR)sub, text);
        }
        return true;
    });
}

// NULL frees the whole pool at once. Otherwise the ids found in the tree are dropped whatever
// their use count, and the menu texts keep their prefixes.
void CRuzaSubMenuIDs::ReleaseMenuIDs(HMENU hMenu) {
    if (hMenu == NULL) {
        m_UseCounts.RemoveAll();
        return;
    }
    ReleaseAt(hMenu, 0);
}

void CRuzaSubMenuIDs::ReleaseAt(HMENU hMenu, int depth) {
    SubMenuWalk(hMenu, depth, [this](HMENU menu, int i, HMENU) {
        CString text = SubMenuItemText(menu, i);
        const UINT id = DecodeMenuText(text);
        if (id != 0 && id >= m_nFirst && id <= m_nLast)
            m_UseCounts.RemoveKey(id);
        return true;
    });
}
