// The pool of ids given to sub-menus so that a torn-off sub-menu can be
// found again: an id is written in front of the item's text as U+0001, the
// id in decimal, U+0001. Nothing in this system makes a pool, so its
// process-wide pointer stays NULL and its users skip it.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/types.h"

class CRuzaSubMenuIDs {
public:
    // Ids are handed out from first to last.
    CRuzaSubMenuIDs(UINT first, UINT last);
    virtual ~CRuzaSubMenuIDs() = default;
    CRuzaSubMenuIDs(const CRuzaSubMenuIDs&) = delete;
    CRuzaSubMenuIDs& operator=(const CRuzaSubMenuIDs&) = delete;

    // Gives every sub-menu item of the menu (and of its sub-menus, to the
    // menu depth limit) that has no id a new one, written into its text.
    void AssignMenuIDs(HMENU hMenu);
    // The id written in front of the text, which loses it; 0 when there is
    // none.
    UINT DecodeMenuText(CString& text) const;
    // Writes the id in front of the text.
    void EncodeMenuText(UINT id, CString& text) const;
    // Counts one more (add) or one less use of the id; an id without uses
    // is free again.
    void AddRefID(UINT id, BOOL add);
    // Frees the ids written in the menu's texts (NULL: the whole pool).
    void ReleaseMenuIDs(HMENU hMenu);

    // The first free id of the range, now counted once; 0 when the range
    // is unset or full.
    UINT AllocID();

    int GetUseCount(UINT id) const;
    UINT GetFirstID() const { return m_nFirst; }
    UINT GetLastID() const { return m_nLast; }

private:
    void AssignAt(HMENU hMenu, int depth);
    void ReleaseAt(HMENU hMenu, int depth);

    UINT m_nFirst;
    UINT m_nLast;
    CMap<UINT, UINT, int, int> m_UseCounts;
};

// The process-wide pool; NULL unless the application sets one.
CRuzaSubMenuIDs* GetSubMenuIDs();
void SetSubMenuIDs(CRuzaSubMenuIDs* ids);
