// The "SysListView32" window class: items, columns and the messages.
#include "listview_internal.h"
#include "controls_internal.h"
#include "controls/shell.h"

#include <algorithm>
#include <unordered_map>

namespace tavlv {

namespace {

// The state bits an item may hold. SetOneState, InsertItem and LVM_SETCALLBACKMASK cut their input
// to this set, so a bit missing here is dropped without an error.
constexpr UINT kStoredStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_GLOW |
                               LVIS_ACTIVATING | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;

// Compares the handle with the system's small and large icon lists, which SHGetFileInfoW returns
// for SHGFI_SYSICONINDEX. SHGFI_USEFILEATTRIBUTES makes the shell work from the given attribute,
// so the path itself is not opened.
bool IsSystemImageList(HIMAGELIST himl) {
    for (UINT size : {(UINT)SHGFI_SMALLICON, 0u}) {
        SHFILEINFOW sfi{};
        if ((HIMAGELIST)SHGetFileInfoW(L"C:\\", FILE_ATTRIBUTE_DIRECTORY, &sfi, sizeof sfi,
                                       SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | size) == himl)
            return true;
    }
    return false;
}

tavctl::WindowStateTable<State> ListViewStates() { return {}; }

using tavctl::Style;
// With LVS_OWNERDATA the parent holds the items: InsertItem refuses, Count reads ownerCount and
// the states sit in ownerStates. Code that indexes st.items has to rule this mode out first.
bool OwnerData(HWND h) { return (Style(h) & LVS_OWNERDATA) != 0; }

// Copies at most cch - 1 characters and then ends the string, so "Hello" with cch 4 gives "Hel". A
// null buffer or a size of zero or less is left untouched.
void CopyText(const std::wstring& s, LPWSTR out, int cch) {
    if (!out || cch <= 0) return;
    size_t n = std::min(s.size(), (size_t)cch - 1);
    std::copy_n(s.data(), n, out);
    out[n] = 0;
}

// Asks the parent for what the item does not keep (LVN_GETDISPINFO).
void AskDispInfo(State& st, LVITEMW* item, wchar_t* buf, int cch) {
    NMLVDISPINFOW di{};
    di.item = *item;
    if (item->mask & LVIF_TEXT) {
        // A parent that does not answer leaves this empty string instead of whatever the caller's
        // buffer held.
        buf[0] = 0;
        di.item.pszText = buf;
        di.item.cchTextMax = cch;
    }
    // When the window died during the notification, st is gone too; the item then keeps the values
    // the caller preset.
    if (!Notify(st.self, LVN_GETDISPINFOW, &di.hdr).alive) return;
    // The parent may point pszText at a string of its own instead of filling buf. Callers read
    // only buf, so that string is copied here.
    if ((item->mask & LVIF_TEXT) && di.item.pszText != buf && di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACKW)
        CopyText(di.item.pszText, buf, cch);
    // These fields are copied back whatever the mask says, so a caller presets the one it wants as
    // the default for a parent that gives no answer, as ItemImage does with I_IMAGENONE.
    item->iImage = di.item.iImage;
    item->state = di.item.state;
    item->lParam = di.item.lParam;
    item->iIndent = di.item.iIndent;
    // The parent may ask the control to keep what it gave.
    State* now = Get(st.self);
    // The parent may have deleted items while it was asked, so the index is checked again against
    // the state just fetched.
    if (now && (di.item.mask & LVIF_DI_SETITEM) && !OwnerData(st.self) && item->iItem >= 0 &&
        item->iItem < (int)now->items.size()) {
        Item& it = now->items[item->iItem];
        // A sub-item that was never set has no cell yet; the row grows up to it.
        if ((size_t)item->iSubItem >= it.cells.size()) it.cells.resize(item->iSubItem + 1);
        Cell& c = it.cells[item->iSubItem];
        if (item->mask & LVIF_TEXT) {
            // With callback off, ItemText returns this text from now on and no longer asks the
            // parent.
            c.text = buf;
            c.callback = false;
        }
        if ((item->mask & LVIF_IMAGE) && item->iImage != I_IMAGECALLBACK) c.image = item->iImage;
    }
}

// The pointer goes straight into the items vector, so it holds only until an item is inserted or
// deleted.
Item* ItemAt(State& st, int i) {
    if (i < 0 || i >= (int)st.items.size()) return nullptr;
    return &st.items[i];
}

// Fills the part that the list's item notifications share. ItemParam gives 0 for index -1 and for
// an owner-data list, so both are allowed here.
NMLISTVIEW ChangeInfo(State& st, int i, UINT changed, UINT oldState, UINT newState) {
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uChanged = changed;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.lParam = ItemParam(st, i);
    return nm;
}

// Stores a state without notifications.
void StoreState(State& st, int i, UINT state) {
    if (i < 0) return;
    // An owner-data list remembers only focus, selection and cut for an item; an index past
    // ownerStates is ignored.
    if (OwnerData(st.self)) {
        if (i < (int)st.ownerStates.size()) st.ownerStates[i] = state & (LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT);
        return;
    }
    // Bits in the callback mask belong to the parent and are not stored, since ItemState would ask
    // the parent for them anyway.
    if (Item* it = ItemAt(st, i)) it->state = state & kStoredStates & ~st.callbackMask;
}

// One item's state change with its notifications.
BOOL SetOneState(HWND h, int i, UINT state, UINT mask) {
    State* st = Get(h);
    if (!st || i < 0 || i >= Count(*st)) return FALSE;
    mask &= kStoredStates;
    UINT old = ItemState(*st, i, kStoredStates);
    // Only bits in mask change. An item with LVIS_FOCUSED (1) that gets state 2 under mask 2
    // (LVIS_SELECTED) ends with 3.
    UINT next = (old & ~mask) | (state & mask);
    // Setting what is already there succeeds and sends nothing.
    if (next == old) return TRUE;
    NMLISTVIEW nm = ChangeInfo(*st, i, LVIF_STATE, old, next);
    Sent asked = Notify(h, LVN_ITEMCHANGING, &nm.hdr);
    // A nonzero answer to LVN_ITEMCHANGING is the parent's veto: nothing has been stored yet, so
    // returning here leaves the item as it was.
    if (!asked.alive || asked.result) return FALSE;
    // Focus is held by one item; a single-selection list selects one item.
    if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
        // The notification ran the parent's code, which may have destroyed the window or moved the
        // focus, so the state is fetched again.
        st = Get(h);
        // The old holder gives up focus through this same function, so the parent hears of it
        // before the new item gets the focus. That inner call only clears a bit and so goes no
        // deeper.
        if (st && st->focus >= 0 && st->focus != i) SetOneState(h, st->focus, 0, LVIS_FOCUSED);
    }
    if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (Style(h) & LVS_SINGLESEL)) {
        st = Get(h);
        // Each deselection notifies the parent, so both the state and the count are read again on
        // every round.
        for (int k = 0; st && k < Count(*st); ++k)
            if (k != i && (ItemState(*st, k, LVIS_SELECTED) & LVIS_SELECTED)) {
                SetOneState(h, k, 0, LVIS_SELECTED);
                st = Get(h);
            }
    }
    st = Get(h);
    // The item may have been deleted by a handler of one of the notifications above.
    if (!st || i >= Count(*st)) return FALSE;
    // The store comes after the veto and after the other items gave up focus or selection, and
    // before LVN_ITEMCHANGED, so a parent that reads the item in its handler finds the new state.
    StoreState(*st, i, next);
    if (next & LVIS_FOCUSED)
        st->focus = i;
    else if (st->focus == i)
        st->focus = -1;
    InvalidateItem(h, i);
    nm = ChangeInfo(*st, i, LVIF_STATE, old, next);
    (void)Notify(h, LVN_ITEMCHANGED, &nm.hdr);
    return TRUE;
}

// Keeps every remembered item index on its item when an item is inserted
// at `at` (by +1) or the item at `at` is deleted (by -1; an index of that
// item is forgotten).
void ShiftIndices(State& st, int at, int by) {
    // With `at` 3, an insertion turns index 3 into 4 and leaves 2 alone; a deletion turns 3 into
    // -1 and 5 into 4. An index of -1 means none and stays so. A new field that remembers an item
    // belongs in this list.
    for (int* p : {&st.focus, &st.anchor, &st.editItem, &st.editPending, &st.hot, &st.downItem}) {
        if (*p < 0 || *p < at) continue;
        if (by < 0 && *p == at)
            *p = -1;
        else
            *p += by;
    }
}

// Where a new item goes in a sorted list.
int SortedPosition(State& st, HWND h, const std::wstring& text) {
    const bool desc = (Style(h) & LVS_SORTDESCENDING) != 0;
    int n = (int)st.items.size();
    // Walks to the first item that sorts after the new text, so an equal text goes behind those
    // already there: "b" put into a, b, c lands at 2. This relies on the list being in order
    // already.
    for (int i = 0; i < n; ++i) {
        const Cell& c = st.items[i].cells[0];
        // The text of a callback item is known only to the parent, so such an item takes no part
        // in the comparison.
        if (c.callback) continue;
        int cmp = lstrcmpiW(text.c_str(), c.text.c_str());
        if (desc ? cmp > 0 : cmp < 0) return i;
    }
    return n;
}

// Builds the item, puts it in place, moves the remembered indices, then deals with focus and
// selection, and sends LVN_INSERTITEM last, when the item can be read in full. Returns the index
// it got, or -1.
LRESULT InsertItem(HWND h, const LVITEMW* lvi) {
    State* st = Get(h);
    if (!st || !lvi || lvi->iSubItem != 0 || OwnerData(h)) return -1;
    Item it;
    Cell& c = it.cells[0];
    // An item inserted without LVIF_IMAGE shows image 0, not an empty place.
    c.image = 0;
    if (lvi->mask & LVIF_TEXT) {
        if (lvi->pszText == LPSTR_TEXTCALLBACKW)
            c.callback = true;
        else if (lvi->pszText)
            c.text = lvi->pszText;
    }
    if (lvi->mask & LVIF_IMAGE) c.image = lvi->iImage;
    if (lvi->mask & LVIF_PARAM) it.lParam = lvi->lParam;
    if (lvi->mask & LVIF_INDENT) it.indent = lvi->iIndent;
    UINT state = 0;
    if (lvi->mask & LVIF_STATE) state = lvi->state & lvi->stateMask & kStoredStates;
    // With check boxes on, state image 1 is the unchecked box. An item that brings its own state
    // image keeps it.
    if ((st->exStyle & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
    int idx;
    // A sorted list ignores the wished-for position, except for callback text, which cannot be
    // compared. Otherwise iItem is clamped, so a huge value appends and a negative one inserts at
    // the front.
    if ((Style(h) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !c.callback)
        idx = SortedPosition(*st, h, c.text);
    else
        idx = std::clamp(lvi->iItem, 0, (int)st->items.size());
    // Focus and selection go through the notifying path after the item exists.
    it.state = state & ~(LVIS_FOCUSED | LVIS_SELECTED) & ~st->callbackMask;
    st->items.insert(st->items.begin() + idx, std::move(it));
    // This has to follow the insertion at once: the code below uses st->focus, which must already
    // point at the moved item.
    ShiftIndices(*st, idx, +1);
    if (state & (LVIS_FOCUSED | LVIS_SELECTED)) {
        // A new item enters quietly; only the items it takes focus or selection from hear of it.
        if ((state & LVIS_FOCUSED) && st->focus >= 0) SetOneState(h, st->focus, 0, LVIS_FOCUSED);
        // Fetched again because taking the focus away notified the parent, which may have
        // destroyed the window.
        st = Get(h);
        if (st && (state & LVIS_SELECTED) && (Style(h) & LVS_SINGLESEL))
            for (int k = 0; k < Count(*st); ++k)
                if (k != idx && (ItemState(*st, k, LVIS_SELECTED) & LVIS_SELECTED)) {
                    SetOneState(h, k, 0, LVIS_SELECTED);
                    st = Get(h);
                    if (!st) break;
                }
        st = Get(h);
        // A handler may have deleted items in the meantime, so the new item's place is checked
        // before it is written.
        if (!st || idx >= (int)st->items.size()) return -1;
        // Written directly and not through SetOneState, which would send change notifications for
        // the new item.
        st->items[idx].state |= state & (LVIS_FOCUSED | LVIS_SELECTED) & ~st->callbackMask;
        if (state & LVIS_FOCUSED) st->focus = idx;
    }
    NMLISTVIEW nm = ChangeInfo(*st, idx, 0, 0, 0);
    if (Notify(h, LVN_INSERTITEM, &nm.hdr).alive) {
        UpdateScrollBars(h);
        InvalidateRect(h, nullptr, TRUE);
    }
    return idx;
}


// Ends an edit of the item, tells the parent, and only then erases, so a parent can still read the
// item in its LVN_DELETEITEM handler and free what the parameter points to.
BOOL DeleteItem(HWND h, int i) {
    State* st = Get(h);
    if (!st || i < 0 || i >= Count(*st)) return FALSE;
    // An open label editor on this item is cancelled first. That can run the parent's code, hence
    // the new Get below.
    if (st->editItem == i) EndEdit(h, false);
    st = Get(h);
    if (!st) return FALSE;
    if (OwnerData(h)) {
        // The parent keeps the items; the count goes down by one.
        st->ownerCount--;
        // ownerStates has one entry for each item, so the entry goes with the item and the later
        // states stay on their items.
        st->ownerStates.erase(st->ownerStates.begin() + i);
    } else {
        NMLISTVIEW nm = ChangeInfo(*st, i, 0, 0, 0);
        // The index is checked a second time because the handler may itself have deleted items.
        if (!Notify(h, LVN_DELETEITEM, &nm.hdr).alive || i >= (int)st->items.size()) return FALSE;
        st->items.erase(st->items.begin() + i);
    }
    ShiftIndices(*st, i, -1);
    // A shorter list may no longer reach as far down as it was scrolled.
    st->top = std::clamp(st->top, 0, MaxTop(*st));
    UpdateScrollBars(h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// Asks the parent once with LVN_DELETEALLITEMS; a nonzero answer spares it one LVN_DELETEITEM for
// each item. WM_DESTROY also comes through here, so a parent can free its item data in the same
// handler.
BOOL DeleteAll(HWND h) {
    State* st = Get(h);
    if (!st) return FALSE;
    EndEdit(h, false);
    st = Get(h);
    if (!st) return FALSE;
    if (OwnerData(h)) {
        st->ownerCount = 0;
        st->ownerStates.clear();
    } else if (!st->items.empty()) {
        // Item -1 stands for the whole list.
        NMLISTVIEW nm = ChangeInfo(*st, -1, 0, 0, 0);
        nm.lParam = 0;
        Sent asked = Notify(h, LVN_DELETEALLITEMS, &nm.hdr);
        if (!asked.alive) return FALSE;
        bool quiet = asked.result != 0;
        if (!quiet) {
            // The items stay in place until all have been announced, so each handler can still
            // read its item. The size is read again each round in case a handler changes the list.
            for (size_t i = 0; i < st->items.size(); ++i) {
                NMLISTVIEW d = ChangeInfo(*st, (int)i, 0, 0, 0);
                if (!Notify(h, LVN_DELETEITEM, &d.hdr).alive) return FALSE;
            }
        }
        st->items.clear();
    }
    // No remembered index may outlive the items, or it would point at an unrelated item added
    // later.
    st->focus = st->anchor = st->editPending = st->hot = st->downItem = -1;
    st->top = 0;
    UpdateScrollBars(h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// LVM_SETITEM: text, image, parameter and indent change with one notification;
// the state goes its own way.
BOOL SetItem(HWND h, const LVITEMW* lvi) {
    State* st = Get(h);
    if (!st || !lvi) return FALSE;
    const int i = lvi->iItem, sub = lvi->iSubItem;
    if (i < 0 || i >= Count(*st) || sub < 0) return FALSE;
    // The parent owns all but the state here, so other changes are accepted without effect.
    if (OwnerData(h)) {
        if (lvi->mask & LVIF_STATE) return SetState(h, i, lvi->state, lvi->stateMask);
        return TRUE;
    }
    Item& it = st->items[i];
    // A sub-item has no state, parameter or indent of its own, so a request for one fails before
    // anything is changed.
    if (sub > 0 && (lvi->mask & ~(LVIF_TEXT | LVIF_IMAGE | LVIF_DI_SETITEM | LVIF_NORECOMPUTE))) {
        // Only text and image belong to sub-items.
        if (lvi->mask & (LVIF_STATE | LVIF_PARAM | LVIF_INDENT)) return FALSE;
    }
    UINT changed = 0;
    // The new values are gathered in copies, so a veto by the parent leaves the item whole. A cell
    // that does not exist yet is compared as an empty one.
    Cell next = (size_t)sub < it.cells.size() ? it.cells[sub] : Cell{};
    if (lvi->mask & LVIF_TEXT) {
        bool cb = lvi->pszText == LPSTR_TEXTCALLBACKW;
        // A null text pointer sets an empty text.
        std::wstring t = (!cb && lvi->pszText) ? std::wstring(lvi->pszText) : std::wstring();
        // Comparing first means that setting the same text again neither notifies nor repaints.
        if (cb != next.callback || t != next.text) changed |= LVIF_TEXT;
        next.callback = cb;
        next.text = t;
    }
    if ((lvi->mask & LVIF_IMAGE) && lvi->iImage != next.image) {
        changed |= LVIF_IMAGE;
        next.image = lvi->iImage;
    }
    LPARAM param = it.lParam;
    if ((lvi->mask & LVIF_PARAM) && lvi->lParam != param) {
        changed |= LVIF_PARAM;
        param = lvi->lParam;
    }
    int indent = it.indent;
    if ((lvi->mask & LVIF_INDENT) && lvi->iIndent != indent) {
        changed |= LVIF_INDENT;
        indent = lvi->iIndent;
    }
    if (changed) {
        // Only a change to the item itself is announced; the text or image of a sub-item changes
        // without a notification.
        const bool tell = sub == 0;
        if (tell) {
            NMLISTVIEW nm = ChangeInfo(*st, i, changed, 0, 0);
            Sent asked = Notify(h, LVN_ITEMCHANGING, &nm.hdr);
            // Stops on a veto, on a destroyed window, or when the handler deleted so many items
            // that the index is no longer valid.
            if (!asked.alive || asked.result || i >= (int)st->items.size()) return FALSE;
        }
        // Taken anew, because `it` may refer to storage the vector gave up while the parent was
        // running.
        Item& now = st->items[i];
        if ((size_t)sub >= now.cells.size()) now.cells.resize(sub + 1);
        now.cells[sub] = next;
        now.lParam = param;
        now.indent = indent;
        InvalidateItem(h, i);
        if (tell) {
            NMLISTVIEW nm = ChangeInfo(*st, i, changed, 0, 0);
            if (!Notify(h, LVN_ITEMCHANGED, &nm.hdr).alive) return FALSE;
        }
    }
    // The state comes last, with its own pair of notifications, so the parent may refuse it after
    // the text was already changed.
    if ((lvi->mask & LVIF_STATE) && sub == 0) return SetState(h, i, lvi->state, lvi->stateMask);
    return TRUE;
}

// Fills in only what the mask asks for. Text, image and state may each have to come from the
// parent, so st is fetched again after text and image.
BOOL GetItem(HWND h, LVITEMW* lvi) {
    State* st = Get(h);
    if (!st || !lvi) return FALSE;
    const int i = lvi->iItem, sub = lvi->iSubItem;
    if (i < 0 || i >= Count(*st) || sub < 0) return FALSE;
    if (lvi->mask & LVIF_TEXT) {
        // This pointer leads into the items and is used only before ItemText, which may run the
        // parent's code.
        const Cell* c = (!OwnerData(h) && (size_t)sub < st->items[i].cells.size()) ? &st->items[i].cells[sub] : nullptr;
        bool cb = OwnerData(h) || (c && c->callback);
        // With LVIF_NORECOMPUTE the caller gets the callback marker itself and the parent is not
        // asked for the text.
        if (cb && (lvi->mask & LVIF_NORECOMPUTE))
            lvi->pszText = LPSTR_TEXTCALLBACKW;
        else
            CopyText(ItemText(*st, i, sub), lvi->pszText, lvi->cchTextMax);
        st = Get(h);
        if (!st) return FALSE;
    }
    if (lvi->mask & LVIF_IMAGE) {
        lvi->iImage = ItemImage(*st, i, sub);
        st = Get(h);
        if (!st) return FALSE;
    }
    // These belong to the item as a whole; for a sub-item the caller's fields stay as they were.
    if (sub == 0) {
        if (lvi->mask & LVIF_PARAM) lvi->lParam = ItemParam(*st, i);
        if (lvi->mask & LVIF_STATE) lvi->state = ItemState(*st, i, lvi->stateMask);
        if (lvi->mask & LVIF_INDENT) lvi->iIndent = OwnerData(h) ? 0 : st->items[i].indent;
    }
    return TRUE;
}

// The search leaves out `start` itself, so passing each result back in walks through all matches,
// and -1 begins at the first item.
int NextItem(HWND h, int start, UINT flags) {
    State* st = Get(h);
    if (!st) return -1;
    const int n = Count(*st);
    // Without a state flag any item matches. With several flags, an item must have all of them.
    const UINT want = (flags & LVNI_STATEMASK);
    auto matches = [&](int i) {
        if (!want) return true;
        UINT s = ItemState(*st, i, kStoredStates);
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) return false;
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) return false;
        if ((flags & LVNI_CUT) && !(s & LVIS_CUT)) return false;
        if ((flags & LVNI_DROPHILITED) && !(s & LVIS_DROPHILITED)) return false;
        return true;
    };
    if (flags & LVNI_ABOVE) {
        // Goes upward from the item before start. A start past the end is pulled in: start 5 in a
        // list of 3 begins at item 2.
        for (int i = std::min(start, n) - 1; i >= 0; --i)
            if (matches(i)) return i;
        return -1;
    }
    if (flags & (LVNI_TOLEFT | LVNI_TORIGHT)) return -1;  // one column of items in these views
    // The focused item is remembered, so this common question needs no walk and no callback to the
    // parent. It counts only when it lies after start.
    if (want == LVNI_FOCUSED && !(flags & LVNI_BELOW)) {
        int f = st->focus;
        return f > start ? f : -1;
    }
    for (int i = std::max(start + 1, 0); i < n; ++i)
        if (matches(i)) return i;
    return -1;
}

// Searches after `start`, like NextItem. For an owner-data list the parent does the searching,
// since the control has nothing to compare.
int FindItem(HWND h, int start, const LVFINDINFOW* fi) {
    State* st = Get(h);
    if (!st || !fi) return -1;
    const int n = Count(*st);
    if (n == 0) return -1;
    if (OwnerData(h)) {
        NMLVFINDITEMW nm{};
        // LVN_ODFINDITEMW names the first item to look at, not the one before it, so a start of -1
        // becomes 0.
        nm.iStart = start + 1;
        nm.lvfi = *fi;
        LRESULT r = Notify(h, LVN_ODFINDITEMW, &nm.hdr).result;
        // The answer comes from the parent and is used as an index, so anything outside the list
        // counts as not found.
        return r >= 0 && r < n ? (int)r : -1;
    }
    auto matches = [&](int i) {
        // A search by parameter takes precedence; string flags given with it are ignored.
        if (fi->flags & LVFI_PARAM) return st->items[i].lParam == fi->lParam;
        if (fi->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) {
            if (!fi->psz) return false;
            std::wstring text = ItemText(*st, i, 0);
            std::wstring want = fi->psz;
            if (fi->flags & (LVFI_PARTIAL | LVFI_SUBSTRING)) {
                if (text.size() < want.size()) return false;
                // Both flags compare the beginning of the text: it is cut to the length of the
                // wanted string, so "ab" finds "Abc". The comparison ignores case.
                text.resize(want.size());
            }
            return lstrcmpiW(text.c_str(), want.c_str()) == 0;
        }
        return false;
    };
    int from = start < 0 ? 0 : start + 1;
    for (int i = from; i < n; ++i) {
        if (matches(i)) return i;
        // Reading a callback text may have run the parent's code. The lambda holds st by
        // reference, so it sees the new pointer as well.
        st = Get(h);
        if (!st) return -1;
    }
    // The second pass covers what the first left out, the start item included: a start of 2 makes
    // `from` 3 and checks items 0, 1 and 2.
    if (fi->flags & LVFI_WRAP)
        for (int i = 0; i < std::min(from, n); ++i) {
            if (matches(i)) return i;
            st = Get(h);
            if (!st) return -1;
        }
    return -1;
}

// LVM_SORTITEMS and LVM_SORTITEMSEX: the comparison sees the items where they
// stood before the sort; equal items keep their order.
BOOL SortItems(HWND h, LPARAM sortParam, PFNLVCOMPARE cmp, bool byIndex) {
    State* st = Get(h);
    if (!st || !cmp || OwnerData(h)) return FALSE;
    EndEdit(h, false);
    st = Get(h);
    if (!st) return FALSE;
    const int n = (int)st->items.size();
    // The sort orders indices, not items. LVM_SORTITEMSEX needs the old positions, and the items
    // must stay in place while the program's comparison function may read them through the list.
    std::vector<int> perm(n);
    // Copies of the parameters let the comparison run without touching the state, which the
    // program's function could alter.
    std::vector<LPARAM> params(n);
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
        params[i] = st->items[i].lParam;
    }
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        return byIndex ? cmp((LPARAM)a, (LPARAM)b, sortParam) < 0 : cmp(params[a], params[b], sortParam) < 0;
    });
    st = Get(h);
    // The comparison is the program's code and may have destroyed the window or changed the number
    // of items; the permutation would then no longer fit.
    if (!st || (int)st->items.size() != n) return FALSE;
    std::vector<Item> sorted;
    sorted.reserve(n);
    // The reverse of perm, from old place to new. If perm is {2, 0, 1}, where is {1, 2, 0}, so a
    // focus on item 0 moves to 1.
    std::vector<int> where(n);
    for (int k = 0; k < n; ++k) {
        sorted.push_back(std::move(st->items[perm[k]]));
        where[perm[k]] = k;
    }
    st->items = std::move(sorted);
    // Focus, selection mark and hot item stay on their items and not on their rows.
    for (int* p : {&st->focus, &st->anchor, &st->hot})
        if (*p >= 0 && *p < n) *p = where[*p];
    // A label edit still waiting to start is dropped, because its index now names another item.
    st->editPending = -1;
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- columns

int HeaderFormat(int fmt) {
    // Alignment is passed on as it is, since the LVCFMT_ and HDF_ values for it are the same; the
    // image flags are translated one by one.
    int f = HDF_STRING | (fmt & LVCFMT_JUSTIFYMASK);
    if (fmt & LVCFMT_IMAGE) f |= HDF_IMAGE;
    if (fmt & LVCFMT_BITMAP_ON_RIGHT) f |= HDF_BITMAP_ON_RIGHT;
    return f;
}

// Keeps three things in step: the column records, the cells of each item and the header's own
// items. Returns the index used, which may be smaller than the one asked for, or -1.
LRESULT InsertColumn(HWND h, int i, const LVCOLUMNW* lvc) {
    State* st = Get(h);
    if (!st || !lvc || i < 0) return -1;
    // An index past the end appends the column.
    i = std::min(i, (int)st->cols.size());
    Column c;
    if (lvc->mask & LVCF_FMT) c.fmt = lvc->fmt;
    if ((lvc->mask & LVCF_TEXT) && lvc->pszText && lvc->pszText != LPSTR_TEXTCALLBACKW) c.text = lvc->pszText;
    // Without LVCF_SUBITEM the column takes its own index as its sub-item number.
    c.subItem = (lvc->mask & LVCF_SUBITEM) ? lvc->iSubItem : i;
    if (lvc->mask & LVCF_IMAGE) c.image = lvc->iImage;
    st->cols.insert(st->cols.begin() + i, c);
    // Sub-items move with their columns; the label stays the first column's.
    if (i > 0 && !OwnerData(h))
        for (Item& it : st->items)
            if ((size_t)i < it.cells.size()) it.cells.insert(it.cells.begin() + i, Cell{});
    // Only the report view makes a header. For columns added before that, MakeHeader catches up.
    if (st->header) {
        HDITEMW hdi{};
        hdi.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT | HDI_LPARAM;
        hdi.cxy = (lvc->mask & LVCF_WIDTH) ? std::max(0, lvc->cx) : 0;
        hdi.fmt = HeaderFormat(c.fmt);
        // The text belongs to the local copy, which outlives the synchronous message below.
        hdi.pszText = c.text.data();
        hdi.lParam = 0;
        if (lvc->mask & LVCF_IMAGE) {
            hdi.mask |= HDI_IMAGE;
            hdi.iImage = c.image;
        }
        if (lvc->mask & LVCF_ORDER) {
            hdi.mask |= HDI_ORDER;
            hdi.iOrder = lvc->iOrder;
        }
        SendMessageW(st->header, HDM_INSERTITEMW, (WPARAM)i, (LPARAM)&hdi);
    }
    // The header's message may have led to notifications that reach the parent, so the state is
    // looked up again.
    st = Get(h);
    if (st) {
        UpdateScrollBars(h);
        InvalidateRect(h, nullptr, TRUE);
    }
    return i;
}

BOOL DeleteColumn(HWND h, int i) {
    State* st = Get(h);
    if (!st || i < 0 || i >= (int)st->cols.size()) return FALSE;
    EndEdit(h, false);
    st = Get(h);
    if (!st) return FALSE;
    st->cols.erase(st->cols.begin() + i);
    if (!OwnerData(h))
        for (Item& it : st->items) {
            // Rows may be shorter than the number of columns, because cells are made only when
            // set.
            if ((size_t)i < it.cells.size()) it.cells.erase(it.cells.begin() + i);
            // Each item keeps at least one cell, since SortedPosition reads cells[0] without a
            // check.
            if (it.cells.empty()) it.cells.resize(1);
        }
    if (st->header) SendMessageW(st->header, HDM_DELETEITEM, (WPARAM)i, 0);
    st = Get(h);
    if (st) {
        UpdateScrollBars(h);
        InvalidateRect(h, nullptr, TRUE);
    }
    return TRUE;
}

BOOL GetColumn(HWND h, int i, LVCOLUMNW* lvc) {
    State* st = Get(h);
    if (!st || !lvc || i < 0 || i >= (int)st->cols.size()) return FALSE;
    const Column& c = st->cols[i];
    if (lvc->mask & LVCF_FMT) lvc->fmt = c.fmt;
    // The width is not in the column record. LVM_GETCOLUMNWIDTH gets it from the header, where the
    // user may have dragged it.
    if (lvc->mask & LVCF_WIDTH) lvc->cx = (int)SendMessageW(h, LVM_GETCOLUMNWIDTH, (WPARAM)i, 0);
    if (lvc->mask & LVCF_TEXT) CopyText(c.text, lvc->pszText, lvc->cchTextMax);
    if (lvc->mask & LVCF_SUBITEM) lvc->iSubItem = c.subItem;
    if (lvc->mask & LVCF_IMAGE) lvc->iImage = c.image;
    if (lvc->mask & LVCF_ORDER) {
        HDITEMW hdi{};
        hdi.mask = HDI_ORDER;
        // The index itself is the answer when there is no header to ask.
        hdi.iOrder = i;
        if (st->header) SendMessageW(st->header, HDM_GETITEMW, (WPARAM)i, (LPARAM)&hdi);
        lvc->iOrder = hdi.iOrder;
    }
    return TRUE;
}

// Writes each requested field to the column record and gathers the same change for the header,
// which then gets it in one message. Width and order go to the header alone.
BOOL SetColumn(HWND h, int i, const LVCOLUMNW* lvc) {
    State* st = Get(h);
    if (!st || !lvc || i < 0 || i >= (int)st->cols.size()) return FALSE;
    Column& c = st->cols[i];
    HDITEMW hdi{};
    if (lvc->mask & LVCF_FMT) {
        c.fmt = lvc->fmt;
        hdi.mask |= HDI_FORMAT;
        hdi.fmt = HeaderFormat(c.fmt);
    }
    if ((lvc->mask & LVCF_TEXT)) {
        // A column has no callback text, so both a null pointer and the callback marker give an
        // empty heading.
        c.text = (lvc->pszText && lvc->pszText != LPSTR_TEXTCALLBACKW) ? lvc->pszText : L"";
        hdi.mask |= HDI_TEXT;
    }
    if (lvc->mask & LVCF_SUBITEM) c.subItem = lvc->iSubItem;
    if (lvc->mask & LVCF_IMAGE) {
        c.image = lvc->iImage;
        hdi.mask |= HDI_IMAGE;
        hdi.iImage = c.image;
    }
    if (lvc->mask & LVCF_WIDTH) {
        hdi.mask |= HDI_WIDTH;
        hdi.cxy = std::max(0, lvc->cx);
    }
    if (lvc->mask & LVCF_ORDER) {
        hdi.mask |= HDI_ORDER;
        hdi.iOrder = lvc->iOrder;
    }
    // The header gets a copy, so its text stays valid even if the parent, hearing of the change,
    // alters the columns.
    std::wstring text = c.text;
    hdi.pszText = text.data();
    // A change of the sub-item number alone leaves the mask empty and concerns no one but the
    // list.
    if (st->header && hdi.mask) SendMessageW(st->header, HDM_SETITEMW, (WPARAM)i, (LPARAM)&hdi);
    if (Get(h)) {
        UpdateScrollBars(h);
        InvalidateRect(h, nullptr, TRUE);
    }
    return TRUE;
}

int ColumnWidth(HWND h, int i) {
    State* st = Get(h);
    if (!st) return 0;
    // The list view has a single width, kept in the state and reported for column 0; the icon
    // views report 0.
    if (!IsReport(h)) return (Style(h) & LVS_TYPEMASK) == LVS_LIST && i == 0 ? st->listColumnWidth : 0;
    if (i < 0 || i >= (int)st->cols.size() || !st->header) return 0;
    RECT rc{};
    if (!SendMessageW(st->header, HDM_GETITEMRECT, (WPARAM)i, (LPARAM)&rc)) return 0;
    return rc.right - rc.left;
}

// The width a column needs for its widest cell (and heading).
int FittingWidth(HWND h, int col, bool heading) {
    State* st = Get(h);
    if (!st) return 0;
    int w = 0;
    const int n = Count(*st);
    // Measures each row, so for callback or owner-data text the parent is asked once for each
    // item, which is slow on a long list.
    for (int i = 0; i < n; ++i) {
        // The 12 pixels are room around the text. A first-column text 50 wide with a 16 pixel icon
        // and a check box needs 50 + 12 + 16 + 2 + 18 = 98.
        int cw = StringWidth(*st, ItemText(*st, i, col)) + 12;
        st = Get(h);
        if (!st) return 0;
        if (col == 0 && st->imlSmall) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(st->imlSmall, &cx, &cy);
            cw += cx + 2;
        }
        if (col == 0 && (st->exStyle & LVS_EX_CHECKBOXES)) cw += 18;
        w = std::max(w, cw);
    }
    if (heading && col < (int)st->cols.size()) w = std::max(w, StringWidth(*st, st->cols[col].text) + 16);
    return w;
}

// Takes a width in pixels or one of the two LVSCW_ values. In the report view the result is only
// sent to the header; its HDN_ITEMCHANGED then brings FromHeader to update the scroll bars and
// repaint.
BOOL SetColumnWidth(HWND h, int i, int cx) {
    State* st = Get(h);
    if (!st) return FALSE;
    if ((Style(h) & LVS_TYPEMASK) == LVS_LIST) {
        if (i != 0) return FALSE;
        // In the list view any negative width means fit to the widest item.
        st->listColumnWidth = cx < 0 ? FittingWidth(h, 0, false) : cx;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    if (!IsReport(h) || i < 0 || i >= (int)st->cols.size() || !st->header) return FALSE;
    int w = cx;
    if (cx == LVSCW_AUTOSIZE) {
        w = FittingWidth(h, i, false);
    } else if (cx == LVSCW_AUTOSIZE_USEHEADER) {
        w = FittingWidth(h, i, true);
        st = Get(h);
        if (!st) return FALSE;
        // The last column fills what is left of the client area.
        if (i == (int)st->cols.size() - 1) {
            RECT cl;
            GetClientRect(h, &cl);
            // With a client width of 400 and 250 taken by the other columns, a last column that
            // needs 100 gets 150. If it needs more than what is left, the content wins.
            int others = 0;
            for (int k = 0; k < (int)st->cols.size(); ++k)
                if (k != i) others += ColumnWidth(h, k);
            w = std::max<int>(w, cl.right - others);
        }
    } else if (cx < 0) {
        // Negative widths other than the two automatic ones are refused.
        return FALSE;
    }
    // Measuring may have asked the parent for texts, so the header is checked again before use.
    st = Get(h);
    if (!st || !st->header) return FALSE;
    HDITEMW hdi{};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = w;
    return (BOOL)SendMessageW(st->header, HDM_SETITEMW, (WPARAM)i, (LPARAM)&hdi);
}

// ---------------------------------------------------------------- the header

DWORD HeaderStyle(HWND h, const State& st) {
    // Translates the list's styles for the header. Both MakeHeader and SyncHeaderStyle use it, so
    // a new style belongs here.
    LONG s = Style(h);
    DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
    if (!(s & LVS_NOSORTHEADER)) hs |= HDS_BUTTONS;
    if (st.exStyle & LVS_EX_HEADERDRAGDROP) hs |= HDS_DRAGDROP;
    if (s & LVS_NOCOLUMNHEADER)
        hs |= HDS_HIDDEN;
    else
        hs |= WS_VISIBLE;
    return hs;
}

// Makes the header on first use and fills it with the columns known so far. A second call does
// nothing, so it may be called whenever the report view is entered.
void MakeHeader(HWND h) {
    State* st = Get(h);
    if (!st || st->header) return;
    // Created without a size; Layout at the end gives it its place.
    HWND hdr = CreateWindowExW(0, WC_HEADERW, L"", HeaderStyle(h, *st), 0, 0, 0, 0, h, (HMENU)0, nullptr, nullptr);
    // Creating a child window can send messages to other windows, so the list may be gone by now.
    st = Get(h);
    if (!st) return;
    st->header = hdr;
    if (!hdr) return;
    SendMessageW(hdr, WM_SETFONT, (WPARAM)st->font, FALSE);
    // Columns inserted before the report view existed.
    for (size_t i = 0; i < st->cols.size(); ++i) {
        HDITEMW hdi{};
        hdi.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        hdi.fmt = HeaderFormat(st->cols[i].fmt);
        hdi.pszText = st->cols[i].text.data();
        SendMessageW(hdr, HDM_INSERTITEMW, i, (LPARAM)&hdi);
    }
    Layout(h);
}

void SyncHeaderStyle(HWND h) {
    State* st = Get(h);
    if (!st || !st->header) return;
    LONG old = GetWindowLongW(st->header, GWL_STYLE);
    LONG want = (LONG)((old & ~(HDS_BUTTONS | HDS_DRAGDROP | HDS_HIDDEN | WS_VISIBLE)) |
                       (HeaderStyle(h, *st) & (HDS_BUTTONS | HDS_DRAGDROP | HDS_HIDDEN)));
    if (want != old) SetWindowLongW(st->header, GWL_STYLE, want);
    Layout(h);
}

// Notifications of the header: the parent hears the HDN_ ones and right
// clicks too (as from the control with id 0); some of them change the list.
// Custom drawing of the header stays with the list.
LRESULT FromHeader(HWND h, WPARAM w, NMHDR* nm) {
    HWND parent = GetParent(h);
    // HDN_ codes count downward from HDN_FIRST as unsigned numbers, so the range is HDN_FIRST down
    // to HDN_FIRST - 99.
    const bool forward = (nm->code <= HDN_FIRST && nm->code > HDN_FIRST - 100) || nm->code == NM_RCLICK;
    // The parent answers before the list acts, and a nonzero answer holds back the list's own
    // reaction to a drag or a divider double click.
    LRESULT r = (parent && forward) ? SendMessageW(parent, WM_NOTIFY, w, (LPARAM)nm) : 0;
    State* st = Get(h);
    if (!st) return r;
    switch (nm->code) {
    case HDN_ITEMCHANGINGW:
    case HDN_BEGINTRACKW:
        // An open label editor is closed before a column starts to move under it, unless the
        // parent refused the drag.
        if (nm->code == HDN_BEGINTRACKW && !r) EndEdit(h, true);
        return r;
    case HDN_ITEMCHANGEDW:
    case HDN_ENDDRAG:
        // A new width or order changes how far the list can scroll sideways and where each cell is
        // drawn.
        UpdateScrollBars(h);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    case HDN_ITEMCLICKW: {
        auto* hn = (NMHEADERW*)nm;
        // Button 0 is the left one. The click becomes LVN_COLUMNCLICK with item -1 and the column
        // index as sub-item.
        if (hn->iButton == 0) {
            NMLISTVIEW lv{};
            lv.iItem = -1;
            lv.iSubItem = hn->iItem;
            (void)Notify(h, LVN_COLUMNCLICK, &lv.hdr);
        }
        return r;
    }
    case HDN_DIVIDERDBLCLICKW:
        if (!r) SetColumnWidth(h, ((NMHEADERW*)nm)->iItem, LVSCW_AUTOSIZE);
        return r;
    }
    return r;
}

void SetExStyle(HWND h, DWORD mask, DWORD style) {
    State* st = Get(h);
    if (!st) return;
    // A mask of 0 means all bits, so the style replaces the old one. Otherwise only the masked
    // bits change: 0x4 with mask 0x20 and style 0x20 gives 0x24.
    if (!mask) mask = 0xFFFFFFFF;
    DWORD old = st->exStyle;
    st->exStyle = (old & ~mask) | (style & mask);
    // Only bits that really flipped have consequences; setting check boxes again does not touch
    // the items.
    DWORD diff = old ^ st->exStyle;
    if ((diff & LVS_EX_CHECKBOXES) && !OwnerData(h)) {
        // Check boxes give every item the unchecked state image, and take it back.
        for (Item& it : st->items) {
            if (st->exStyle & LVS_EX_CHECKBOXES) {
                // An item that already has a state image keeps it.
                if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
            } else {
                it.state &= ~LVIS_STATEIMAGEMASK;
            }
        }
    }
    if (diff & LVS_EX_HEADERDRAGDROP) SyncHeaderStyle(h);
    InvalidateRect(h, nullptr, TRUE);
}

// Puts the new list in its slot and hands the old one back without destroying it, so the caller
// becomes responsible for that one. An unknown kind gives null and changes nothing.
HIMAGELIST SetImageList(HWND h, int which, HIMAGELIST himl) {
    State* st = Get(h);
    if (!st) return nullptr;
    HIMAGELIST* slot = which == LVSIL_NORMAL ? &st->imlNormal
                       : which == LVSIL_SMALL ? &st->imlSmall
                       : which == LVSIL_STATE ? &st->imlState
                                              : nullptr;
    if (!slot) return nullptr;
    HIMAGELIST old = *slot;
    *slot = himl;
    Layout(h);
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

// Vertical scrolling counts in lines. The page is at least 1, so a window too low for one full
// line can still be paged.
void OnVScroll(HWND h, WPARAM w) {
    State* st = Get(h);
    int top = 0;
    if (st && tavctl::ScrollRequest(h, SB_VERT, w, st->top, 1, std::max(1, VisibleLines(*st)), Lines(*st), &top))
        ScrollTo(h, top, st->scrollX);
}

void OnHScroll(HWND h, WPARAM w) {
    State* st = Get(h);
    if (!st) return;
    RECT cl;
    GetClientRect(h, &cl);
    int x = 0;
    // Horizontal scrolling counts in pixels, 16 for a step and the client width for a page.
    if (tavctl::ScrollRequest(h, SB_HORZ, w, st->scrollX, 16, cl.right, TotalWidth(*st), &x)) ScrollTo(h, st->top, x);
}

// The label editor grows with its text, as far as the list's client area.
void FitLabelEditor(HWND h) {
    State* st = Get(h);
    if (!st || !st->edit) return;
    int len = GetWindowTextLengthW(st->edit);
    // One character more for the terminating null, which the resize below cuts off again.
    std::wstring t(len + 1, L'\0');
    GetWindowTextW(st->edit, t.data(), len + 1);
    t.resize(len);
    RECT er, cl;
    GetWindowRect(st->edit, &er);
    GetClientRect(h, &cl);
    POINT tl{er.left, er.top};
    // The editor's rectangle is in screen coordinates, while the room to its right is measured in
    // the list's client area.
    ScreenToClient(h, &tl);
    int want = StringWidth(*st, t) + 16;
    int cur = er.right - er.left;
    // An editor 60 wide at x 30 in a client area of 120 may grow to 90, so a text that wants 116
    // gets 90. The limit is at least the current width, and the editor does not shrink when text
    // is removed.
    int limit = std::max<int>(cur, cl.right - tl.x);
    if (want > cur)
        SetWindowPos(st->edit, nullptr, 0, 0, std::min(want, limit), er.bottom - er.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The state lives from WM_NCCREATE to WM_NCDESTROY; the first switch handles these ends and the
// second the rest. Most cases pass on the window handle, and the functions look the state up
// themselves. The local st must not be used after a call that can reach the parent, unless Get is
// called again.
LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCREATE: {
        State s;
        s.self = h;
        s.bk = GetSysColor(COLOR_WINDOW);
        s.text = GetSysColor(COLOR_WINDOWTEXT);
        s.textBk = GetSysColor(COLOR_WINDOW);
        ListViewStates()[h] = std::move(s);
        break;
    }
    case WM_NCDESTROY: {
        State* st = Get(h);
        if (st && !(Style(h) & LVS_SHAREIMAGELISTS)) {
            // Without LVS_SHAREIMAGELISTS the control owns its image lists,
            // except the system's, which every window shares.
            for (HIMAGELIST himl : {st->imlNormal, st->imlSmall, st->imlState})
                if (himl && !IsSystemImageList(himl)) ImageList_Destroy(himl);
        }
        // After this Get finds nothing, so WM_NCDESTROY goes on to DefWindowProcW below.
        ListViewStates().erase(h);
        break;
    }
    }
    State* st = Get(h);
    // Windows sends a few messages before WM_NCCREATE, when there is no state yet.
    if (!st) return DefWindowProcW(h, msg, w, l);

    switch (msg) {
    case WM_CREATE:
        if (IsReport(h)) MakeHeader(h);
        return 0;
    case WM_DESTROY:
        // The parent hears of every item going, as with LVM_DELETEALLITEMS.
        EndEdit(h, false);
        DeleteAll(h);
        return 0;
    case WM_NOTIFYFORMAT:
        return 2;  // NFR_UNICODE
    case WM_STYLECHANGED:
        // A change of the extended window styles does not concern the layout.
        if (w == (WPARAM)GWL_STYLE) {
            if (IsReport(h)) {
                if (!st->header)
                    MakeHeader(h);
                else
                    SyncHeaderStyle(h);
                // MakeHeader may have run other code, so the state is fetched again. SW_SHOWNA
                // shows the header without activating it.
                if ((st = Get(h)) && st->header) ShowWindow(st->header, (Style(h) & LVS_NOCOLUMNHEADER) ? SW_HIDE : SW_SHOWNA);
            } else if (st->header) {
                // The header is hidden, not destroyed, so the column widths and order survive a
                // change to another view and back.
                ShowWindow(st->header, SW_HIDE);
            }
            Layout(h);
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_SIZE:
        Layout(h);
        return 0;
    case WM_SETFONT:
        st->font = (HFONT)w;
        // The stored height belongs to the old font and has to go before Layout works with the new
        // one.
        st->fontHeight = 0;
        if (st->header) SendMessageW(st->header, WM_SETFONT, w, FALSE);
        Layout(h);
        if (LOWORD(l)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        // The font it draws with, the stock one until a program sets another.
        return (LRESULT)FontOf(*st);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND: {
        // With no background colour the list reports that it erased nothing.
        if (st->bk == CLR_NONE) return 0;
        RECT cl;
        GetClientRect(h, &cl);
        HBRUSH br = CreateSolidBrush(st->bk);
        FillRect((HDC)w, &cl, br);
        DeleteObject(br);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(h, dc, &ps.rcPaint);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        HDC dc = (HDC)w;
        // The erase goes through the message, so it uses the same background rule as on the
        // screen.
        if (l & PRF_ERASEBKGND) SendMessageW(h, WM_ERASEBKGND, (WPARAM)dc, 0);
        Paint(h, dc, nullptr);
        return 0;
    }
    case WM_SETFOCUS: {
        st->hasFocus = true;
        InvalidateRect(h, nullptr, TRUE);
        (void)Notify(h, NM_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS: {
        st->hasFocus = false;
        InvalidateRect(h, nullptr, TRUE);
        (void)Notify(h, NM_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnButtonDown(h, msg == WM_RBUTTONDOWN, PointOf(l), (UINT)w);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(h, PointOf(l));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(h, PointOf(l));
        return 0;
    case WM_RBUTTONUP:
        // What OnRButtonUp does not handle goes to the default procedure, which makes a
        // WM_CONTEXTMENU of it.
        return OnRButtonUp(h, PointOf(l)) ? 0 : DefWindowProcW(h, msg, w, l);
    case WM_MOUSEMOVE:
        OnMouseMove(h, PointOf(l));
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(h, (HWND)l);
        return 0;
    case WM_TIMER:
        return OnTimer(h, (UINT_PTR)w) ? 0 : DefWindowProcW(h, msg, w, l);
    case WM_KEYDOWN:
        return OnKeyDown(h, w, l);
    case WM_CHAR:
        OnChar(h, w);
        return 0;
    case WM_VSCROLL:
        OnVScroll(h, w);
        return 0;
    case WM_HSCROLL:
        OnHScroll(h, w);
        return 0;
    case WM_MOUSEWHEEL: {
        int lines = st->wheel.Lines(GET_WHEEL_DELTA_WPARAM(w), VisibleLines(*st));
        if (lines) ScrollTo(h, st->top + lines, st->scrollX);
        return 0;
    }
    case WM_NOTIFY: {
        auto* nm = (NMHDR*)l;
        // Only the header is answered; notifications from other children end here with 0.
        if (nm && st->header && nm->hwndFrom == st->header) return FromHeader(h, w, nm);
        return 0;
    }
    case WM_COMMAND:
        if (st->edit && (HWND)l == st->edit && HIWORD(w) == EN_CHANGE) FitLabelEditor(h);
        return 0;

    // ------------------------------------------------------------ items
    case LVM_GETITEMCOUNT:
        return Count(*st);
    case LVM_SETITEMCOUNT:
        // An owner-data list takes the number as its new count. For an ordinary list it is only a
        // hint that reserves memory, and the count stays the same.
        if (OwnerData(h)) {
            int n = std::max(0, (int)w);
            st->ownerCount = n;
            // Items that remain keep their state; added ones start with none.
            st->ownerStates.resize(n, 0);
            // Focus and selection mark may not point past a shortened list.
            if (st->focus >= n) st->focus = -1;
            if (st->anchor >= n) st->anchor = -1;
            st->top = std::clamp(st->top, 0, MaxTop(*st));
            UpdateScrollBars(h);
            if (!(l & LVSICF_NOINVALIDATEALL)) InvalidateRect(h, nullptr, TRUE);
        } else {
            st->items.reserve(w);
        }
        return TRUE;
    case LVM_INSERTITEMW:
        return InsertItem(h, (const LVITEMW*)l);
    case LVM_DELETEITEM:
        return DeleteItem(h, (int)w);
    case LVM_DELETEALLITEMS:
        return DeleteAll(h);
    case LVM_GETITEMW:
        return GetItem(h, (LVITEMW*)l);
    case LVM_SETITEMW:
        return SetItem(h, (const LVITEMW*)l);
    case LVM_GETITEMTEXTW: {
        auto* lvi = (LVITEMW*)l;
        if (!lvi || !lvi->pszText || lvi->cchTextMax <= 0) return 0;
        if ((int)w < 0 || (int)w >= Count(*st) || lvi->iSubItem < 0) {
            // A bad index still leaves the caller with a valid, empty string.
            lvi->pszText[0] = 0;
            return 0;
        }
        std::wstring t = ItemText(*st, (int)w, lvi->iSubItem);
        CopyText(t, lvi->pszText, lvi->cchTextMax);
        // Reports what was copied, not the full length: a text of 10 characters with cchTextMax 5
        // returns 4.
        return (LRESULT)std::min<size_t>(t.size(), lvi->cchTextMax - 1);
    }
    case LVM_SETITEMTEXTW: {
        auto* lvi = (const LVITEMW*)l;
        if (!lvi) return FALSE;
        // For this message the item index comes in w, and only the text and sub-item of the
        // caller's structure count, so a fresh one is filled.
        LVITEMW copy{};
        copy.mask = LVIF_TEXT;
        copy.iItem = (int)w;
        copy.iSubItem = lvi->iSubItem;
        copy.pszText = lvi->pszText;
        return SetItem(h, &copy);
    }
    case LVM_GETITEMSTATE:
        if ((int)w < 0 || (int)w >= Count(*st)) return 0;
        return ItemState(*st, (int)w, (UINT)l);
    case LVM_SETITEMSTATE: {
        auto* lvi = (const LVITEMW*)l;
        if (!lvi) return FALSE;
        return SetState(h, (int)w, lvi->state, lvi->stateMask);
    }
    case LVM_GETNEXTITEM:
        return NextItem(h, (int)w, LOWORD(l));
    case LVM_FINDITEMW:
        return FindItem(h, (int)w, (const LVFINDINFOW*)l);
    case LVM_GETSELECTEDCOUNT: {
        int n = 0;
        // Counted anew each time, since the parent may be the one who knows the selection (see the
        // callback mask).
        for (int i = 0; i < Count(*st); ++i)
            if (ItemState(*st, i, LVIS_SELECTED) & LVIS_SELECTED) ++n;
        return n;
    }
    case LVM_GETSELECTIONMARK:
        return st->anchor;
    case LVM_SETSELECTIONMARK: {
        int old = st->anchor;
        // -1 clears the mark; an index outside the list leaves it unchanged. The old mark is
        // returned either way.
        st->anchor = ((int)l >= -1 && (int)l < Count(*st)) ? (int)l : st->anchor;
        return old;
    }
    case LVM_GETCALLBACKMASK:
        return st->callbackMask;
    case LVM_SETCALLBACKMASK:
        st->callbackMask = (UINT)w & kStoredStates;
        return TRUE;
    case LVM_SORTITEMS:
        return SortItems(h, (LPARAM)w, (PFNLVCOMPARE)l, false);
    case LVM_SORTITEMSEX:
        return SortItems(h, (LPARAM)w, (PFNLVCOMPARE)l, true);

    // ------------------------------------------------------------ columns
    case LVM_INSERTCOLUMNW:
        return InsertColumn(h, (int)w, (const LVCOLUMNW*)l);
    case LVM_DELETECOLUMN:
        return DeleteColumn(h, (int)w);
    case LVM_GETCOLUMNW:
        return GetColumn(h, (int)w, (LVCOLUMNW*)l);
    case LVM_SETCOLUMNW:
        return SetColumn(h, (int)w, (const LVCOLUMNW*)l);
    case LVM_GETCOLUMNWIDTH:
        return ColumnWidth(h, (int)w);
    case LVM_SETCOLUMNWIDTH:
        // The cast to short keeps the sign: a low word of 0xFFFF becomes -1 (LVSCW_AUTOSIZE) and
        // not 65535.
        return SetColumnWidth(h, (int)w, (short)LOWORD(l));
    case LVM_GETHEADER:
        return (LRESULT)st->header;
    case LVM_GETCOLUMNORDERARRAY:
        return st->header ? SendMessageW(st->header, HDM_GETORDERARRAY, w, l) : FALSE;
    case LVM_SETCOLUMNORDERARRAY: {
        if (!st->header) return FALSE;
        LRESULT r = SendMessageW(st->header, HDM_SETORDERARRAY, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }

    // ------------------------------------------------------------ look
    case LVM_GETIMAGELIST:
        return (LRESULT)((int)w == LVSIL_NORMAL ? st->imlNormal
                         : (int)w == LVSIL_SMALL ? st->imlSmall
                         : (int)w == LVSIL_STATE ? st->imlState
                                                 : nullptr);
    case LVM_SETIMAGELIST:
        return (LRESULT)SetImageList(h, (int)w, (HIMAGELIST)l);
    case LVM_GETBKCOLOR:
        return st->bk;
    case LVM_SETBKCOLOR:
    case CCM_SETBKCOLOR:
        st->bk = (COLORREF)l;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return st->text;
    case LVM_SETTEXTCOLOR:
        st->text = (COLORREF)l;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return st->textBk;
    case LVM_SETTEXTBKCOLOR:
        st->textBk = (COLORREF)l;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return st->exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = st->exStyle;
        SetExStyle(h, (DWORD)w, (DWORD)l);
        return old;
    }
    case LVM_GETSTRINGWIDTHW:
        return l ? StringWidth(*st, (LPCWSTR)l) : 0;
    case LVM_GETVIEW:
        return Style(h) & LVS_TYPEMASK;
    case LVM_SETVIEW:
        // The view numbers 0 to 3 equal the LVS_ type bits, so the number is written straight into
        // the style. The tile view (4) has no such bits and is refused. WM_STYLECHANGED then sees
        // to the header and the layout.
        if (w > LV_VIEW_LIST) return -1;
        SetWindowLongW(h, GWL_STYLE, (Style(h) & ~LVS_TYPEMASK) | (LONG)w);
        return 1;

    // ------------------------------------------------------------ geometry
    case LVM_GETITEMRECT: {
        auto* rc = (RECT*)l;
        if (!rc) return FALSE;
        // On entry rc->left says which part of the item is wanted; the answer overwrites it.
        return GetItemRect(*st, (int)w, rc->left, rc);
    }
    case LVM_GETSUBITEMRECT: {
        auto* rc = (RECT*)l;
        if (!rc) return FALSE;
        // Here rc->top carries the sub-item and rc->left the wanted part.
        return GetSubItemRect(*st, (int)w, rc->top, rc->left, rc);
    }
    case LVM_GETITEMPOSITION: {
        auto* pt = (POINT*)l;
        RECT rc{};
        rc.left = LVIR_BOUNDS;
        if (!pt || !GetItemRect(*st, (int)w, LVIR_BOUNDS, &rc)) return FALSE;
        *pt = POINT{rc.left, rc.top};
        return TRUE;
    }
    case LVM_GETVIEWRECT: {
        // The rectangle of all items, relative to the client area: with 10 rows of 20 pixels
        // scrolled down by 3, it runs from -60 to 140.
        auto* rc = (RECT*)l;
        if (!rc) return FALSE;
        *rc = RECT{-st->scrollX, -st->top * RowHeight(*st), TotalWidth(*st) - st->scrollX,
                   (Count(*st) - st->top) * RowHeight(*st)};
        return TRUE;
    }
    case LVM_GETORIGIN: {
        auto* pt = (POINT*)l;
        if (!pt || IsReport(h)) return FALSE;
        *pt = POINT{st->scrollX, st->top * RowHeight(*st)};
        return TRUE;
    }
    case LVM_HITTEST:
        return l ? HitTest(*st, (LVHITTESTINFO*)l, false) : -1;
    case LVM_SUBITEMHITTEST:
        return l ? HitTest(*st, (LVHITTESTINFO*)l, true) : -1;
    case LVM_ENSUREVISIBLE:
        return EnsureVisible(h, (int)w, (BOOL)l);
    case LVM_SCROLL: {
        // With rows of 20, a dy of 30 scrolls 2 rows and 9 scrolls none. Negative values are
        // rounded on their absolute value, because integer division cuts toward zero; -30 thus
        // gives -2.
        int dy = (int)l, rh = LineHeight(*st);
        // Whole rows only: dy is rounded to the nearest row.
        int lines = dy >= 0 ? (dy + rh / 2) / rh : -((-dy + rh / 2) / rh);
        ScrollTo(h, st->top + lines, st->scrollX + (int)w);
        return TRUE;
    }
    case LVM_GETTOPINDEX: {
        const LONG type = Style(h) & LVS_TYPEMASK;
        return type == LVS_REPORT || type == LVS_LIST ? FirstVisible(*st) : 0;
    }
    case LVM_GETCOUNTPERPAGE:
        return CountPerPage(*st);
    case LVM_REDRAWITEMS: {
        // The last index is included, and both ends are held within the list.
        for (int i = std::max(0, (int)w); i <= (int)l && i < Count(*st); ++i) InvalidateItem(h, i);
        return TRUE;
    }
    case LVM_UPDATE:
        if ((int)w < 0 || (int)w >= Count(*st)) return FALSE;
        InvalidateItem(h, (int)w);
        return TRUE;
    case LVM_ARRANGE:
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case LVM_GETHOTITEM:
        return st->hot;
    case LVM_SETHOTITEM: {
        int old = st->hot;
        st->hot = (int)w;
        return old;
    }

    // ------------------------------------------------------------ label editing
    case LVM_EDITLABELW:
        return (LRESULT)EditLabel(h, (int)w);
    case LVM_GETEDITCONTROL:
        return (LRESULT)st->edit;
    case LVM_CANCELEDITLABEL:
        EndEdit(h, false);
        return 0;
    case LVM_GETISEARCHSTRINGW: {
        // With a null buffer only the length comes back, so a caller can ask first and then
        // provide room for the text and its terminating null.
        if (l) {
            std::copy(st->typeAhead.Text().begin(), st->typeAhead.Text().end(), (LPWSTR)l);
            ((LPWSTR)l)[st->typeAhead.Text().size()] = 0;
        }
        return (LRESULT)st->typeAhead.Text().size();
    }

    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT:
        return TRUE;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

// Null once the window is destroyed. Notifications run the parent's code, which may do just that,
// so a State pointer has to be fetched again after each one.
State* Get(HWND h) { return tavctl::FindWindowState<State>(h); }

int Count(const State& st) { return OwnerData(st.self) ? st.ownerCount : (int)st.items.size(); }

UINT ItemState(State& st, int i, UINT mask) {
    if (i < 0 || i >= Count(st)) return 0;
    UINT s;
    if (OwnerData(st.self))
        s = i < (int)st.ownerStates.size() ? st.ownerStates[i] : 0;
    else
        s = st.items[i].state;
    // Only bits that are both wanted and in the callback mask are worth a question, so a narrow
    // mask spares the parent.
    UINT ask = st.callbackMask & mask;
    if (ask && !OwnerData(st.self)) {
        LVITEMW lvi{};
        lvi.mask = LVIF_STATE;
        lvi.iItem = i;
        lvi.stateMask = ask;
        // AskDispInfo takes a buffer, but without LVIF_TEXT in the mask it does not write to it.
        wchar_t dummy[1];
        AskDispInfo(st, &lvi, dummy, 1);
        // The parent's bits replace the stored ones: with callback mask 2, a stored 1 and an
        // answer of 2 give 3. Only locals are read here, since the window may be gone.
        s = (s & ~ask) | (lvi.state & ask);
    }
    return s & mask;
}

std::wstring ItemText(State& st, int i, int sub) {
    if (i < 0 || i >= Count(st) || sub < 0) return std::wstring();
    if (!OwnerData(st.self)) {
        const Item& it = st.items[i];
        // A cell that was never set reads as empty text.
        if ((size_t)sub >= it.cells.size()) return std::wstring();
        if (!it.cells[sub].callback) return it.cells[sub].text;
    }
    // Text from the parent is cut to 1023 characters.
    wchar_t buf[1024];
    LVITEMW lvi{};
    lvi.mask = LVIF_TEXT;
    lvi.iItem = i;
    lvi.iSubItem = sub;
    // The parameter goes along so that the parent can find its own record for the item.
    lvi.lParam = ItemParam(st, i);
    AskDispInfo(st, &lvi, buf, (int)(sizeof buf / sizeof buf[0]));
    return buf;
}

int ItemImage(State& st, int i, int sub) {
    if (i < 0 || i >= Count(st) || sub < 0) return I_IMAGENONE;
    // An owner-data list keeps no images, so it starts from the callback value and goes on to ask
    // the parent.
    int image = I_IMAGECALLBACK;
    if (!OwnerData(st.self)) {
        const Item& it = st.items[i];
        if ((size_t)sub >= it.cells.size()) return I_IMAGENONE;
        image = it.cells[sub].image;
    }
    if (image != I_IMAGECALLBACK) return image;
    wchar_t dummy[1];
    LVITEMW lvi{};
    lvi.mask = LVIF_IMAGE;
    lvi.iItem = i;
    lvi.iSubItem = sub;
    // Stays as the answer when the parent gives no image.
    lvi.iImage = I_IMAGENONE;
    lvi.lParam = ItemParam(st, i);
    AskDispInfo(st, &lvi, dummy, 1);
    return lvi.iImage;
}

LPARAM ItemParam(const State& st, int i) {
    if (OwnerData(st.self) || i < 0 || i >= (int)st.items.size()) return 0;
    return st.items[i].lParam;
}

// Index -1 means all items. An ordinary list then changes them one by one, each with its own
// notifications and possible veto; an owner-data list does it in one go.
BOOL SetState(HWND h, int i, UINT state, UINT mask) {
    State* st = Get(h);
    if (!st) return FALSE;
    if (i != -1) return SetOneState(h, i, state, mask);
    if (OwnerData(h)) {
        // One notification stands for every item.
        UINT m = mask & (LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT);
        NMLISTVIEW nm = ChangeInfo(*st, -1, LVIF_STATE, 0, state & m);
        nm.uOldState = 0;
        // Focus is not written to all entries, as only one item may have it.
        for (UINT& s : st->ownerStates) s = (s & ~m) | (state & m & ~LVIS_FOCUSED);
        if ((m & LVIS_FOCUSED) && !(state & LVIS_FOCUSED)) st->focus = -1;
        InvalidateRect(h, nullptr, TRUE);
        (void)Notify(h, LVN_ITEMCHANGED, &nm.hdr);
        return TRUE;
    }
    BOOL ok = TRUE;
    // Focus belongs to one item: "all items focused" focuses none.
    UINT m = (state & LVIS_FOCUSED) ? (mask & ~LVIS_FOCUSED) : mask;
    // Each call may run the parent's code, so the state and the count are read anew. A refusal
    // makes the result FALSE, but the remaining items are still tried.
    for (int k = 0; (st = Get(h)) && k < Count(*st); ++k)
        if (!SetOneState(h, k, state, m)) ok = FALSE;
    return ok;
}

// Deselects the others first and then gives item i both selection and focus. A negative i just
// clears the selection and leaves the focus alone.
void SelectOnly(HWND h, int i) {
    State* st = Get(h);
    for (int k = 0; st && k < Count(*st); ++k) {
        if (k != i && (ItemState(*st, k, LVIS_SELECTED) & LVIS_SELECTED)) SetOneState(h, k, 0, LVIS_SELECTED);
        st = Get(h);
    }
    if (i >= 0) SetOneState(h, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

bool IsReport(HWND h) { return (Style(h) & LVS_TYPEMASK) == LVS_REPORT; }

}  // namespace tavlv

namespace tavctl {

BOOL RegisterListView() {
    // Makes the class known under the system's own name for list views, so a program that creates
    // a WC_LISTVIEWW window gets ListViewProc.
    return RegisterControlClass(WC_LISTVIEWW, tavlv::ListViewProc);
}

}  // namespace tavctl
