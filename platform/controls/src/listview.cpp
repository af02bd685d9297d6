// The "SysListView32" window class: items, columns and the messages.
#include "listview_internal.h"
#include "controls_internal.h"
#include "controls/shell.h"

#include <algorithm>
#include <unordered_map>

namespace tavlv {

namespace {

constexpr UINT kStoredStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_GLOW |
                               LVIS_ACTIVATING | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;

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
bool OwnerData(HWND h) { return (Style(h) & LVS_OWNERDATA) != 0; }

void CopyText(const std::wstring& s, LPWSTR out, int cch) {
    if (!out || cch <= 0) return;
    size_t n = std::min(s.size(), (size_t)cch - 1);
    std::copy_n(s.data(), n, out);
    out[n] = 0;
}

// Asks the parent for what the item does not keep (LVN_GETDISPINFO); false
// when the parent destroyed the list.
[[nodiscard]] bool AskDispInfo(State& st, LVITEMW* item, wchar_t* buf, int cch) {
    NMLVDISPINFOW di{};
    di.item = *item;
    if (item->mask & LVIF_TEXT) {
        buf[0] = 0;
        di.item.pszText = buf;
        di.item.cchTextMax = cch;
    }
    if (!Notify(st.self, LVN_GETDISPINFOW, &di.hdr).alive) return false;
    if ((item->mask & LVIF_TEXT) && di.item.pszText != buf && di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACKW)
        CopyText(di.item.pszText, buf, cch);
    item->iImage = di.item.iImage;
    item->state = di.item.state;
    item->lParam = di.item.lParam;
    item->iIndent = di.item.iIndent;
    // The parent may ask the control to keep what it gave.
    if ((di.item.mask & LVIF_DI_SETITEM) && !OwnerData(st.self) && item->iItem >= 0 &&
        item->iItem < (int)st.items.size()) {
        Item& it = st.items[item->iItem];
        if ((size_t)item->iSubItem >= it.cells.size()) it.cells.resize(item->iSubItem + 1);
        Cell& c = it.cells[item->iSubItem];
        if (item->mask & LVIF_TEXT) {
            c.text = buf;
            c.callback = false;
        }
        if ((item->mask & LVIF_IMAGE) && item->iImage != I_IMAGECALLBACK) c.image = item->iImage;
    }
    return true;
}

Item* ItemAt(State& st, int i) {
    if (i < 0 || i >= (int)st.items.size()) return nullptr;
    return &st.items[i];
}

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
    if (OwnerData(st.self)) {
        if (i < (int)st.ownerStates.size()) st.ownerStates[i] = state & (LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT);
        return;
    }
    if (Item* it = ItemAt(st, i)) it->state = state & kStoredStates & ~st.callbackMask;
}

Done SetOneState(HWND h, int i, UINT state, UINT mask);

// Deselects every selected item but `except`; false when the parent
// destroyed the list meanwhile.
[[nodiscard]] bool DeselectOthers(HWND h, State& st, int except) {
    for (int k = 0; k < Count(st); ++k) {
        if (k == except) continue;
        Asked<UINT> s = ItemState(st, k, LVIS_SELECTED);
        if (!s.alive) return false;
        if ((s.value & LVIS_SELECTED) && !SetOneState(h, k, 0, LVIS_SELECTED).alive) return false;
    }
    return true;
}

// One item's state change with its notifications.
Done SetOneState(HWND h, int i, UINT state, UINT mask) {
    State* st = Get(h);
    if (!st || i < 0 || i >= Count(*st)) return {false, true};
    mask &= kStoredStates;
    Asked<UINT> was = ItemState(*st, i, kStoredStates);
    if (!was.alive) return {false, false};
    const UINT old = was.value, next = (old & ~mask) | (state & mask);
    if (next == old) return {true, true};
    NMLISTVIEW nm = ChangeInfo(*st, i, LVIF_STATE, old, next);
    Sent asked = Notify(h, LVN_ITEMCHANGING, &nm.hdr);
    if (!asked.alive) return {false, false};
    if (asked.result) return {false, true};
    // Focus is held by one item; a single-selection list selects one item.
    if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED) && st->focus >= 0 && st->focus != i &&
        !SetOneState(h, st->focus, 0, LVIS_FOCUSED).alive)
        return {false, false};
    if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (Style(h) & LVS_SINGLESEL) && !DeselectOthers(h, *st, i))
        return {false, false};
    if (i >= Count(*st)) return {false, true};
    StoreState(*st, i, next);
    if (next & LVIS_FOCUSED)
        st->focus = i;
    else if (st->focus == i)
        st->focus = -1;
    InvalidateItem(h, i);
    nm = ChangeInfo(*st, i, LVIF_STATE, old, next);
    return {true, Notify(h, LVN_ITEMCHANGED, &nm.hdr).alive};
}

// Keeps every remembered item index on its item when an item is inserted
// at `at` (by +1) or the item at `at` is deleted (by -1; an index of that
// item is forgotten).
void ShiftIndices(State& st, int at, int by) {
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
    for (int i = 0; i < n; ++i) {
        const Cell& c = st.items[i].cells[0];
        if (c.callback) continue;
        int cmp = lstrcmpiW(text.c_str(), c.text.c_str());
        if (desc ? cmp > 0 : cmp < 0) return i;
    }
    return n;
}

// ---------------------------------------------------------------- items
// The item LVM_INSERTITEM describes, without focus and selection.
Item NewItem(const LVITEMW* lvi) {
    Item it;
    Cell& c = it.cells[0];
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
    return it;
}

// A new item enters quietly; only the items it takes focus or selection
// from hear of it. False when the parent destroyed the list meanwhile.
[[nodiscard]] bool TakeFocusAndSelection(HWND h, State& st, int idx, UINT state) {
    if ((state & LVIS_FOCUSED) && st.focus >= 0 && !SetOneState(h, st.focus, 0, LVIS_FOCUSED).alive) return false;
    if ((state & LVIS_SELECTED) && (Style(h) & LVS_SINGLESEL) && !DeselectOthers(h, st, idx)) return false;
    if (idx >= (int)st.items.size()) return true;
    st.items[idx].state |= state & (LVIS_FOCUSED | LVIS_SELECTED) & ~st.callbackMask;
    if (state & LVIS_FOCUSED) st.focus = idx;
    return true;
}

LRESULT InsertItem(HWND h, const LVITEMW* lvi) {
    State* st = Get(h);
    if (!st || !lvi || lvi->iSubItem != 0 || OwnerData(h)) return -1;
    Item it = NewItem(lvi);
    UINT state = 0;
    if (lvi->mask & LVIF_STATE) state = lvi->state & lvi->stateMask & kStoredStates;
    if ((st->exStyle & LVS_EX_CHECKBOXES) && !(state & LVIS_STATEIMAGEMASK)) state |= INDEXTOSTATEIMAGEMASK(1);
    const Cell& label = it.cells[0];
    int idx;
    if ((Style(h) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !label.callback)
        idx = SortedPosition(*st, h, label.text);
    else
        idx = std::clamp(lvi->iItem, 0, (int)st->items.size());
    // Focus and selection go through the notifying path after the item exists.
    it.state = state & ~(LVIS_FOCUSED | LVIS_SELECTED) & ~st->callbackMask;
    st->items.insert(st->items.begin() + idx, std::move(it));
    ShiftIndices(*st, idx, +1);
    if (state & (LVIS_FOCUSED | LVIS_SELECTED)) {
        if (!TakeFocusAndSelection(h, *st, idx, state)) return -1;
        if (idx >= (int)st->items.size()) return -1;
    }
    NMLISTVIEW nm = ChangeInfo(*st, idx, 0, 0, 0);
    if (Notify(h, LVN_INSERTITEM, &nm.hdr).alive) {
        UpdateScrollBars(h);
        InvalidateRect(h, nullptr, TRUE);
    }
    return idx;
}

BOOL DeleteItem(HWND h, int i) {
    State* st = Get(h);
    if (!st || i < 0 || i >= Count(*st)) return FALSE;
    if (st->editItem == i && !EndEdit(h, false)) return FALSE;
    if (i >= Count(*st)) return FALSE;  // the parent deleted items while editing ended
    if (OwnerData(h)) {
        // The parent keeps the items; the count goes down by one.
        st->ownerCount--;
        st->ownerStates.erase(st->ownerStates.begin() + i);
    } else {
        NMLISTVIEW nm = ChangeInfo(*st, i, 0, 0, 0);
        if (!Notify(h, LVN_DELETEITEM, &nm.hdr).alive || i >= (int)st->items.size()) return FALSE;
        st->items.erase(st->items.begin() + i);
    }
    ShiftIndices(*st, i, -1);
    st->top = std::clamp(st->top, 0, MaxTop(*st));
    UpdateScrollBars(h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// The parent hears LVN_DELETEALLITEMS, then of every item unless it answers TRUE.
[[nodiscard]] bool TellDeletingAll(HWND h, State& st) {
    NMLISTVIEW nm = ChangeInfo(st, -1, 0, 0, 0);
    nm.lParam = 0;
    Sent asked = Notify(h, LVN_DELETEALLITEMS, &nm.hdr);
    if (!asked.alive) return false;
    if (asked.result) return true;
    for (size_t i = 0; i < st.items.size(); ++i) {
        NMLISTVIEW d = ChangeInfo(st, (int)i, 0, 0, 0);
        if (!Notify(h, LVN_DELETEITEM, &d.hdr).alive) return false;
    }
    return true;
}

BOOL DeleteAll(HWND h) {
    State* st = Get(h);
    if (!st || !EndEdit(h, false)) return FALSE;
    if (OwnerData(h)) {
        st->ownerCount = 0;
        st->ownerStates.clear();
    } else if (!st->items.empty()) {
        if (!TellDeletingAll(h, *st)) return FALSE;
        st->items.clear();
    }
    st->focus = st->anchor = st->editPending = st->hot = st->downItem = -1;
    st->top = 0;
    UpdateScrollBars(h);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// What LVM_SETITEM changes of an item's text, image, parameter and indent.
struct ItemChange {
    UINT changed = 0;  // LVIF_ bits
    Cell cell;
    LPARAM lParam = 0;
    int indent = 0;
};

ItemChange ChangeOf(const Item& it, const LVITEMW* lvi) {
    const int sub = lvi->iSubItem;
    ItemChange c;
    c.cell = (size_t)sub < it.cells.size() ? it.cells[sub] : Cell{};
    c.lParam = it.lParam;
    c.indent = it.indent;
    if (lvi->mask & LVIF_TEXT) {
        bool cb = lvi->pszText == LPSTR_TEXTCALLBACKW;
        std::wstring t = (!cb && lvi->pszText) ? std::wstring(lvi->pszText) : std::wstring();
        if (cb != c.cell.callback || t != c.cell.text) c.changed |= LVIF_TEXT;
        c.cell.callback = cb;
        c.cell.text = t;
    }
    if ((lvi->mask & LVIF_IMAGE) && lvi->iImage != c.cell.image) {
        c.changed |= LVIF_IMAGE;
        c.cell.image = lvi->iImage;
    }
    if ((lvi->mask & LVIF_PARAM) && lvi->lParam != c.lParam) {
        c.changed |= LVIF_PARAM;
        c.lParam = lvi->lParam;
    }
    if ((lvi->mask & LVIF_INDENT) && lvi->iIndent != c.indent) {
        c.changed |= LVIF_INDENT;
        c.indent = lvi->iIndent;
    }
    return c;
}

// Stores a change; the item itself (not a sub-item) tells the parent
// before, which may refuse, and after.
Done ApplyChange(HWND h, State& st, int i, int sub, const ItemChange& c) {
    const bool tell = sub == 0;
    if (tell) {
        NMLISTVIEW nm = ChangeInfo(st, i, c.changed, 0, 0);
        Sent asked = Notify(h, LVN_ITEMCHANGING, &nm.hdr);
        if (!asked.alive) return {false, false};
        if (asked.result || i >= (int)st.items.size()) return {false, true};
    }
    Item& now = st.items[i];
    if ((size_t)sub >= now.cells.size()) now.cells.resize(sub + 1);
    now.cells[sub] = c.cell;
    now.lParam = c.lParam;
    now.indent = c.indent;
    InvalidateItem(h, i);
    if (!tell) return {true, true};
    NMLISTVIEW nm = ChangeInfo(st, i, c.changed, 0, 0);
    return {true, Notify(h, LVN_ITEMCHANGED, &nm.hdr).alive};
}

// LVM_SETITEM: text, image, parameter and indent change with one notification;
// the state goes its own way.
BOOL SetItem(HWND h, const LVITEMW* lvi) {
    State* st = Get(h);
    if (!st || !lvi) return FALSE;
    const int i = lvi->iItem, sub = lvi->iSubItem;
    if (i < 0 || i >= Count(*st) || sub < 0) return FALSE;
    if (OwnerData(h)) return (lvi->mask & LVIF_STATE) ? SetState(h, i, lvi->state, lvi->stateMask).ok : TRUE;
    // Only text and image belong to sub-items.
    if (sub > 0 && (lvi->mask & (LVIF_STATE | LVIF_PARAM | LVIF_INDENT))) return FALSE;
    const ItemChange c = ChangeOf(st->items[i], lvi);
    if (c.changed) {
        Done applied = ApplyChange(h, *st, i, sub, c);
        if (!applied.ok || !applied.alive) return FALSE;
    }
    if ((lvi->mask & LVIF_STATE) && sub == 0) return SetState(h, i, lvi->state, lvi->stateMask).ok;
    return TRUE;
}

BOOL GetItem(HWND h, LVITEMW* lvi) {
    State* st = Get(h);
    if (!st || !lvi) return FALSE;
    const int i = lvi->iItem, sub = lvi->iSubItem;
    if (i < 0 || i >= Count(*st) || sub < 0) return FALSE;
    if (lvi->mask & LVIF_TEXT) {
        const Cell* c = (!OwnerData(h) && (size_t)sub < st->items[i].cells.size()) ? &st->items[i].cells[sub] : nullptr;
        bool cb = OwnerData(h) || (c && c->callback);
        if (cb && (lvi->mask & LVIF_NORECOMPUTE)) {
            lvi->pszText = LPSTR_TEXTCALLBACKW;
        } else {
            Asked<std::wstring> text = ItemText(*st, i, sub);
            if (!text.alive) return FALSE;
            CopyText(text.value, lvi->pszText, lvi->cchTextMax);
        }
    }
    if (lvi->mask & LVIF_IMAGE) {
        Asked<int> image = ItemImage(*st, i, sub);
        if (!image.alive) return FALSE;
        lvi->iImage = image.value;
    }
    if (sub != 0) return TRUE;
    if (lvi->mask & LVIF_PARAM) lvi->lParam = ItemParam(*st, i);
    if (lvi->mask & LVIF_STATE) {
        Asked<UINT> state = ItemState(*st, i, lvi->stateMask);
        if (!state.alive) return FALSE;
        lvi->state = state.value;
    }
    if (lvi->mask & LVIF_INDENT) lvi->iIndent = OwnerData(h) || i >= (int)st->items.size() ? 0 : st->items[i].indent;
    return TRUE;
}

// Whether item i has every state LVNI_ flags ask for.
Asked<bool> HasStates(State& st, int i, UINT flags) {
    Asked<UINT> got = ItemState(st, i, kStoredStates);
    if (!got.alive) return {false, false};
    const UINT s = got.value;
    return {!((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) && !((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) &&
                !((flags & LVNI_CUT) && !(s & LVIS_CUT)) && !((flags & LVNI_DROPHILITED) && !(s & LVIS_DROPHILITED)),
            true};
}

// LVM_GETNEXTITEM: the next item after `start` (before it with LVNI_ABOVE)
// with the states asked for.
int NextItem(HWND h, int start, UINT flags) {
    State* st = Get(h);
    if (!st) return -1;
    const UINT want = (flags & LVNI_STATEMASK);
    if (!(flags & LVNI_ABOVE)) {
        if (flags & (LVNI_TOLEFT | LVNI_TORIGHT)) return -1;  // one column of items in these views
        if (want == LVNI_FOCUSED && !(flags & LVNI_BELOW)) return st->focus > start ? st->focus : -1;
    }
    const int step = (flags & LVNI_ABOVE) ? -1 : 1;
    int i = (flags & LVNI_ABOVE) ? std::min(start, Count(*st)) - 1 : std::max(start + 1, 0);
    for (; i >= 0 && i < Count(*st); i += step) {
        if (!want) return i;
        Asked<bool> matches = HasStates(*st, i, flags);
        if (!matches.alive) return -1;
        if (matches.value) return i;
    }
    return -1;
}

// Whether item i is the one LVM_FINDITEM looks for.
Asked<bool> Matches(State& st, int i, const LVFINDINFOW* fi) {
    if (fi->flags & LVFI_PARAM) return {st.items[i].lParam == fi->lParam, true};
    if (!(fi->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING)) || !fi->psz) return {false, true};
    Asked<std::wstring> text = ItemText(st, i, 0);
    if (!text.alive) return {false, false};
    std::wstring want = fi->psz;
    if (fi->flags & (LVFI_PARTIAL | LVFI_SUBSTRING)) {
        if (text.value.size() < want.size()) return {false, true};
        text.value.resize(want.size());
    }
    return {lstrcmpiW(text.value.c_str(), want.c_str()) == 0, true};
}

// ---------------------------------------------------------------- sorting
// LVM_SORTITEMS and LVM_SORTITEMSEX: the comparison sees the items where they
// stood before the sort; equal items keep their order.
BOOL SortItems(HWND h, LPARAM sortParam, PFNLVCOMPARE cmp, bool byIndex) {
    State* st = Get(h);
    if (!st || !cmp || OwnerData(h) || !EndEdit(h, false)) return FALSE;
    const int n = (int)st->items.size();
    std::vector<int> perm(n);
    std::vector<LPARAM> params(n);
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
        params[i] = st->items[i].lParam;
    }
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        return byIndex ? cmp((LPARAM)a, (LPARAM)b, sortParam) < 0 : cmp(params[a], params[b], sortParam) < 0;
    });
    // The comparison is the program's own code: it may have changed or destroyed the list.
    st = Get(h);
    if (!st || (int)st->items.size() != n) return FALSE;
    std::vector<Item> sorted;
    sorted.reserve(n);
    std::vector<int> where(n);
    for (int k = 0; k < n; ++k) {
        sorted.push_back(std::move(st->items[perm[k]]));
        where[perm[k]] = k;
    }
    st->items = std::move(sorted);
    for (int* p : {&st->focus, &st->anchor, &st->hot})
        if (*p >= 0 && *p < n) *p = where[*p];
    st->editPending = -1;
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- columns

int HeaderFormat(int fmt) {
    int f = HDF_STRING | (fmt & LVCFMT_JUSTIFYMASK);
    if (fmt & LVCFMT_IMAGE) f |= HDF_IMAGE;
    if (fmt & LVCFMT_BITMAP_ON_RIGHT) f |= HDF_BITMAP_ON_RIGHT;
    return f;
}

// A change of the header's item tells the parent through the list (HDN_ITEMCHANGING ...).
Sent SetHeaderItem(HWND h, const State& st, int i, HDITEMW* hdi) {
    return tavctl::SendFor(h, st.header, HDM_SETITEMW, (WPARAM)i, (LPARAM)hdi);
}

void ColumnsChanged(HWND h) {
    UpdateScrollBars(h);
    InvalidateRect(h, nullptr, TRUE);
}

LRESULT InsertColumn(HWND h, int i, const LVCOLUMNW* lvc) {
    State* st = Get(h);
    if (!st || !lvc || i < 0) return -1;
    i = std::min(i, (int)st->cols.size());
    Column c;
    if (lvc->mask & LVCF_FMT) c.fmt = lvc->fmt;
    if ((lvc->mask & LVCF_TEXT) && lvc->pszText && lvc->pszText != LPSTR_TEXTCALLBACKW) c.text = lvc->pszText;
    c.subItem = (lvc->mask & LVCF_SUBITEM) ? lvc->iSubItem : i;
    if (lvc->mask & LVCF_IMAGE) c.image = lvc->iImage;
    st->cols.insert(st->cols.begin() + i, c);
    // Sub-items move with their columns; the label stays the first column's.
    if (i > 0 && !OwnerData(h))
        for (Item& it : st->items)
            if ((size_t)i < it.cells.size()) it.cells.insert(it.cells.begin() + i, Cell{});
    if (st->header) {
        HDITEMW hdi{};
        hdi.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT | HDI_LPARAM;
        hdi.cxy = (lvc->mask & LVCF_WIDTH) ? std::max(0, lvc->cx) : 0;
        hdi.fmt = HeaderFormat(c.fmt);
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
    ColumnsChanged(h);
    return i;
}

BOOL DeleteColumn(HWND h, int i) {
    State* st = Get(h);
    if (!st || i < 0 || i >= (int)st->cols.size() || !EndEdit(h, false)) return FALSE;
    if (i >= (int)st->cols.size()) return FALSE;
    st->cols.erase(st->cols.begin() + i);
    if (!OwnerData(h))
        for (Item& it : st->items) {
            if ((size_t)i < it.cells.size()) it.cells.erase(it.cells.begin() + i);
            if (it.cells.empty()) it.cells.resize(1);
        }
    if (st->header) SendMessageW(st->header, HDM_DELETEITEM, (WPARAM)i, 0);
    ColumnsChanged(h);
    return TRUE;
}

BOOL GetColumn(HWND h, int i, LVCOLUMNW* lvc) {
    State* st = Get(h);
    if (!st || !lvc || i < 0 || i >= (int)st->cols.size()) return FALSE;
    const Column& c = st->cols[i];
    if (lvc->mask & LVCF_FMT) lvc->fmt = c.fmt;
    if (lvc->mask & LVCF_WIDTH) lvc->cx = (int)SendMessageW(h, LVM_GETCOLUMNWIDTH, (WPARAM)i, 0);
    if (lvc->mask & LVCF_TEXT) CopyText(c.text, lvc->pszText, lvc->cchTextMax);
    if (lvc->mask & LVCF_SUBITEM) lvc->iSubItem = c.subItem;
    if (lvc->mask & LVCF_IMAGE) lvc->iImage = c.image;
    if (lvc->mask & LVCF_ORDER) {
        HDITEMW hdi{};
        hdi.mask = HDI_ORDER;
        hdi.iOrder = i;
        if (st->header) SendMessageW(st->header, HDM_GETITEMW, (WPARAM)i, (LPARAM)&hdi);
        lvc->iOrder = hdi.iOrder;
    }
    return TRUE;
}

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
    std::wstring text = c.text;
    hdi.pszText = text.data();
    if (st->header && hdi.mask && !SetHeaderItem(h, *st, i, &hdi).alive) return TRUE;
    ColumnsChanged(h);
    return TRUE;
}

int ColumnWidth(HWND h, int i) {
    State* st = Get(h);
    if (!st) return 0;
    if (!IsReport(h)) return (Style(h) & LVS_TYPEMASK) == LVS_LIST && i == 0 ? st->listColumnWidth : 0;
    if (i < 0 || i >= (int)st->cols.size() || !st->header) return 0;
    RECT rc{};
    if (!SendMessageW(st->header, HDM_GETITEMRECT, (WPARAM)i, (LPARAM)&rc)) return 0;
    return rc.right - rc.left;
}

// The width a column needs for its widest cell (and heading).
Asked<int> FittingWidth(HWND h, int col, bool heading) {
    State* st = Get(h);
    if (!st) return {0, true};
    int w = 0;
    const int n = Count(*st);
    for (int i = 0; i < n; ++i) {
        Asked<std::wstring> text = ItemText(*st, i, col);
        if (!text.alive) return {0, false};
        int cw = StringWidth(*st, text.value) + 12;
        if (col == 0 && st->imlSmall) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(st->imlSmall, &cx, &cy);
            cw += cx + 2;
        }
        if (col == 0 && (st->exStyle & LVS_EX_CHECKBOXES)) cw += 18;
        w = std::max(w, cw);
    }
    if (heading && col < (int)st->cols.size()) w = std::max(w, StringWidth(*st, st->cols[col].text) + 16);
    return {w, true};
}

// LVSCW_AUTOSIZE_USEHEADER: the widest cell or heading; the last column
// fills what is left of the client area.
Asked<int> FittingWidthWithHeading(HWND h, State& st, int i) {
    Asked<int> w = FittingWidth(h, i, true);
    if (!w.alive || i != (int)st.cols.size() - 1) return w;
    RECT cl;
    GetClientRect(h, &cl);
    int others = 0;
    for (int k = 0; k < (int)st.cols.size(); ++k)
        if (k != i) others += ColumnWidth(h, k);
    return {std::max<int>(w.value, cl.right - others), true};
}

BOOL SetColumnWidth(HWND h, int i, int cx) {
    State* st = Get(h);
    if (!st) return FALSE;
    if ((Style(h) & LVS_TYPEMASK) == LVS_LIST) {
        if (i != 0) return FALSE;
        Asked<int> w = cx < 0 ? FittingWidth(h, 0, false) : Asked<int>{cx, true};
        if (!w.alive) return FALSE;
        st->listColumnWidth = w.value;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    if (!IsReport(h) || i < 0 || i >= (int)st->cols.size() || !st->header) return FALSE;
    Asked<int> w{cx, true};
    if (cx == LVSCW_AUTOSIZE)
        w = FittingWidth(h, i, false);
    else if (cx == LVSCW_AUTOSIZE_USEHEADER)
        w = FittingWidthWithHeading(h, *st, i);
    else if (cx < 0)
        return FALSE;
    if (!w.alive || !st->header) return FALSE;
    HDITEMW hdi{};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = w.value;
    return (BOOL)SetHeaderItem(h, *st, i, &hdi).result;
}

// ---------------------------------------------------------------- the header

DWORD HeaderStyle(HWND h, const State& st) {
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

// The report view's header; making a child tells the list's parent
// (WM_PARENTNOTIFY): false when it destroyed the list.
[[nodiscard]] bool MakeHeader(HWND h) {
    State* st = Get(h);
    if (!st || st->header) return true;
    HWND hdr = CreateWindowExW(0, WC_HEADERW, L"", HeaderStyle(h, *st), 0, 0, 0, 0, h, (HMENU)0, nullptr, nullptr);
    if (!IsWindow(h)) return false;
    st->header = hdr;
    if (!hdr) return true;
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
    return true;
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
LRESULT FromHeader(HWND h, State& st, WPARAM w, NMHDR* nm) {
    const bool forward = (nm->code <= HDN_FIRST && nm->code > HDN_FIRST - 100) || nm->code == NM_RCLICK;
    Sent told = forward ? tavctl::SendToParent(h, WM_NOTIFY, w, (LPARAM)nm) : Sent{};
    const LRESULT r = told.result;
    if (!told.alive) return r;
    switch (nm->code) {
    case HDN_BEGINTRACKW:
        if (!r) (void)EndEdit(h, true);
        return r;
    case HDN_ITEMCHANGEDW:
    case HDN_ENDDRAG:
        ColumnsChanged(h);
        return r;
    case HDN_ITEMCLICKW: {
        auto* hn = (NMHEADERW*)nm;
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
    if (!mask) mask = 0xFFFFFFFF;
    DWORD old = st->exStyle;
    st->exStyle = (old & ~mask) | (style & mask);
    DWORD diff = old ^ st->exStyle;
    if ((diff & LVS_EX_CHECKBOXES) && !OwnerData(h)) {
        // Check boxes give every item the unchecked state image, and take it back.
        for (Item& it : st->items) {
            if (st->exStyle & LVS_EX_CHECKBOXES) {
                if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
            } else {
                it.state &= ~LVIS_STATEIMAGEMASK;
            }
        }
    }
    if (diff & LVS_EX_HEADERDRAGDROP) SyncHeaderStyle(h);
    InvalidateRect(h, nullptr, TRUE);
}

HIMAGELIST* ImageListSlot(State& st, int which) {
    switch (which) {
    case LVSIL_NORMAL: return &st.imlNormal;
    case LVSIL_SMALL: return &st.imlSmall;
    case LVSIL_STATE: return &st.imlState;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- window messages
void OnNcCreate(HWND h) {
    State s;
    s.self = h;
    s.bk = GetSysColor(COLOR_WINDOW);
    s.text = GetSysColor(COLOR_WINDOWTEXT);
    s.textBk = GetSysColor(COLOR_WINDOW);
    ListViewStates()[h] = std::move(s);
}

// Without LVS_SHAREIMAGELISTS the control owns its image lists, except the
// system's, which every window shares.
void OnNcDestroy(HWND h) {
    State* st = Get(h);
    if (st && !(Style(h) & LVS_SHAREIMAGELISTS))
        for (HIMAGELIST himl : {st->imlNormal, st->imlSmall, st->imlState})
            if (himl && !IsSystemImageList(himl)) ImageList_Destroy(himl);
    ListViewStates().erase(h);
}

// The parent hears of every item going, as with LVM_DELETEALLITEMS.
void OnDestroy(HWND h) {
    if (EndEdit(h, false)) DeleteAll(h);
}

// A report view gets its header; the other views hide it.
void OnStyleChanged(HWND h, State& st, int which) {
    if (which != GWL_STYLE) return;
    if (IsReport(h)) {
        if (!st.header) {
            if (!MakeHeader(h)) return;
        } else {
            SyncHeaderStyle(h);
        }
        if (st.header) ShowWindow(st.header, (Style(h) & LVS_NOCOLUMNHEADER) ? SW_HIDE : SW_SHOWNA);
    } else if (st.header) {
        ShowWindow(st.header, SW_HIDE);
    }
    Layout(h);
    InvalidateRect(h, nullptr, TRUE);
}

void OnSetFont(HWND h, State& st, HFONT font, bool redraw) {
    st.font = font;
    st.fontHeight = 0;
    if (st.header) SendMessageW(st.header, WM_SETFONT, (WPARAM)font, FALSE);
    Layout(h);
    if (redraw) InvalidateRect(h, nullptr, TRUE);
}

LRESULT OnEraseBackground(HWND h, const State& st, HDC dc) {
    if (st.bk == CLR_NONE) return 0;
    RECT cl;
    GetClientRect(h, &cl);
    HBRUSH br = CreateSolidBrush(st.bk);
    FillRect(dc, &cl, br);
    DeleteObject(br);
    return 1;
}

LRESULT OnPaint(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    Paint(h, dc, &ps.rcPaint);
    EndPaint(h, &ps);
    return 0;
}

void OnPrintClient(HWND h, HDC dc, LPARAM flags) {
    if (flags & PRF_ERASEBKGND) SendMessageW(h, WM_ERASEBKGND, (WPARAM)dc, 0);
    Paint(h, dc, nullptr);
}

void OnFocus(HWND h, State& st, bool gained) {
    st.hasFocus = gained;
    InvalidateRect(h, nullptr, TRUE);
    (void)Notify(h, gained ? NM_SETFOCUS : NM_KILLFOCUS);
}

void OnVScroll(HWND h, State& st, WPARAM w) {
    int top = 0;
    if (tavctl::ScrollRequest(h, SB_VERT, w, st.top, 1, std::max(1, VisibleLines(st)), Lines(st), &top))
        (void)ScrollTo(h, top, st.scrollX);
}

void OnHScroll(HWND h, State& st, WPARAM w) {
    RECT cl;
    GetClientRect(h, &cl);
    int x = 0;
    if (tavctl::ScrollRequest(h, SB_HORZ, w, st.scrollX, 16, cl.right, TotalWidth(st), &x))
        (void)ScrollTo(h, st.top, x);
}

void OnWheel(HWND h, State& st, int delta) {
    if (int lines = st.wheel.Lines(delta, VisibleLines(st))) (void)ScrollTo(h, st.top + lines, st.scrollX);
}

LRESULT OnNotify(HWND h, State& st, WPARAM w, NMHDR* nm) {
    return nm && st.header && nm->hwndFrom == st.header ? FromHeader(h, st, w, nm) : 0;
}

// The label editor grows with its text, as far as the list's client area.
void FitLabelEditor(HWND h, State& st) {
    int len = GetWindowTextLengthW(st.edit);
    std::wstring t(len + 1, L'\0');
    GetWindowTextW(st.edit, t.data(), len + 1);
    t.resize(len);
    RECT er, cl;
    GetWindowRect(st.edit, &er);
    GetClientRect(h, &cl);
    POINT tl{er.left, er.top};
    ScreenToClient(h, &tl);
    int want = StringWidth(st, t) + 16;
    int cur = er.right - er.left;
    int limit = std::max<int>(cur, cl.right - tl.x);
    if (want > cur)
        SetWindowPos(st.edit, nullptr, 0, 0, std::min(want, limit), er.bottom - er.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnCommand(HWND h, State& st, HWND from, WORD code) {
    if (st.edit && from == st.edit && code == EN_CHANGE) FitLabelEditor(h, st);
}

// ---------------------------------------------------------------- items (LVM_ messages)
// LVM_SETITEMCOUNT on a list of its own items is a hint: room for at most
// this many is made ahead (a wild count must not ask for gigabytes).
constexpr int kMostItemsReserved = 1 << 16;

// LVS_OWNERDATA: the parent keeps the items and says how many there are.
LRESULT OnSetItemCount(HWND h, State& st, int count, DWORD flags) {
    if (!OwnerData(h)) {
        st.items.reserve((size_t)std::clamp(count, 0, kMostItemsReserved));
        return TRUE;
    }
    int n = std::max(0, count);
    st.ownerCount = n;
    st.ownerStates.resize(n, 0);
    if (st.focus >= n) st.focus = -1;
    if (st.anchor >= n) st.anchor = -1;
    st.top = std::clamp(st.top, 0, MaxTop(st));
    UpdateScrollBars(h);
    if (!(flags & LVSICF_NOINVALIDATEALL)) InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

LRESULT OnGetItemText(State& st, int i, LVITEMW* lvi) {
    if (!lvi || !lvi->pszText || lvi->cchTextMax <= 0) return 0;
    if (i < 0 || i >= Count(st) || lvi->iSubItem < 0) {
        lvi->pszText[0] = 0;
        return 0;
    }
    Asked<std::wstring> t = ItemText(st, i, lvi->iSubItem);
    if (!t.alive) return 0;
    CopyText(t.value, lvi->pszText, lvi->cchTextMax);
    return (LRESULT)std::min<size_t>(t.value.size(), lvi->cchTextMax - 1);
}

LRESULT OnSetItemText(HWND h, int i, const LVITEMW* lvi) {
    if (!lvi) return FALSE;
    LVITEMW copy{};
    copy.mask = LVIF_TEXT;
    copy.iItem = i;
    copy.iSubItem = lvi->iSubItem;
    copy.pszText = lvi->pszText;
    return SetItem(h, &copy);
}

LRESULT OnGetItemState(State& st, int i, UINT mask) {
    if (i < 0 || i >= Count(st)) return 0;
    return ItemState(st, i, mask).value;
}

LRESULT OnSetItemState(HWND h, int i, const LVITEMW* lvi) {
    return lvi ? SetState(h, i, lvi->state, lvi->stateMask).ok : FALSE;
}

LRESULT OnFindItem(HWND h, int start, const LVFINDINFOW* fi) { return FindItem(h, start, fi).value; }

LRESULT OnSetSelectionMark(State& st, int mark) {
    int old = st.anchor;
    if (mark >= -1 && mark < Count(st)) st.anchor = mark;
    return old;
}

LRESULT OnSetCallbackMask(State& st, UINT mask) {
    st.callbackMask = mask & kStoredStates;
    return TRUE;
}

// ---------------------------------------------------------------- columns (LVM_ messages)
LRESULT OnGetColumnOrder(const State& st, int n, int* order) {
    return st.header ? SendMessageW(st.header, HDM_GETORDERARRAY, (WPARAM)n, (LPARAM)order) : FALSE;
}

LRESULT OnSetColumnOrder(HWND h, const State& st, int n, const int* order) {
    if (!st.header) return FALSE;
    LRESULT r = SendMessageW(st.header, HDM_SETORDERARRAY, (WPARAM)n, (LPARAM)order);
    InvalidateRect(h, nullptr, TRUE);
    return r;
}

// ---------------------------------------------------------------- look (LVM_ messages)
LRESULT OnGetImageList(State& st, int which) {
    HIMAGELIST* slot = ImageListSlot(st, which);
    return slot ? (LRESULT)*slot : 0;
}

LRESULT OnSetImageList(HWND h, State& st, int which, HIMAGELIST himl) {
    HIMAGELIST* slot = ImageListSlot(st, which);
    if (!slot) return 0;
    HIMAGELIST old = *slot;
    *slot = himl;
    Layout(h);
    InvalidateRect(h, nullptr, TRUE);
    return (LRESULT)old;
}

LRESULT OnSetColor(HWND h, COLORREF& slot, COLORREF color) {
    slot = color;
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

LRESULT OnSetExtendedStyle(HWND h, const State& st, DWORD mask, DWORD style) {
    DWORD old = st.exStyle;
    SetExStyle(h, mask, style);
    return old;
}

LRESULT OnSetView(HWND h, DWORD view) {
    if (view > LV_VIEW_LIST) return -1;
    SetWindowLongW(h, GWL_STYLE, (Style(h) & ~LVS_TYPEMASK) | (LONG)view);
    return 1;
}

// ---------------------------------------------------------------- geometry (LVM_ messages)
// The RECT carries the part wanted in `left` (and the sub-item in `top`).
LRESULT OnGetItemRect(State& st, int i, RECT* rc) { return rc && GetItemRect(st, i, rc->left, rc); }
LRESULT OnGetSubItemRect(State& st, int i, RECT* rc) { return rc && GetSubItemRect(st, i, rc->top, rc->left, rc); }

LRESULT OnGetItemPosition(State& st, int i, POINT* pt) {
    RECT rc{};
    if (!pt || !GetItemRect(st, i, LVIR_BOUNDS, &rc)) return FALSE;
    *pt = POINT{rc.left, rc.top};
    return TRUE;
}

LRESULT OnGetViewRect(State& st, RECT* rc) {
    if (!rc) return FALSE;
    *rc = RECT{-st.scrollX, -st.top * RowHeight(st), TotalWidth(st) - st.scrollX, (Count(st) - st.top) * RowHeight(st)};
    return TRUE;
}

LRESULT OnGetOrigin(HWND h, State& st, POINT* pt) {
    if (!pt || IsReport(h)) return FALSE;
    *pt = POINT{st.scrollX, st.top * RowHeight(st)};
    return TRUE;
}

LRESULT OnHitTest(State& st, LVHITTESTINFO* ht, bool subItems) { return ht ? HitTest(st, ht, subItems).value : -1; }

// LVM_SCROLL: dx pixels, dy rounded to whole rows.
LRESULT OnScroll(HWND h, State& st, int dx, int dy) {
    int rh = LineHeight(st);
    int lines = dy >= 0 ? (dy + rh / 2) / rh : -((-dy + rh / 2) / rh);
    (void)ScrollTo(h, st.top + lines, st.scrollX + dx);
    return TRUE;
}

LRESULT OnGetTopIndex(HWND h, State& st) {
    const LONG type = Style(h) & LVS_TYPEMASK;
    return type == LVS_REPORT || type == LVS_LIST ? FirstVisible(st) : 0;
}

LRESULT OnRedrawItems(HWND h, const State& st, int first, int last) {
    for (int i = std::max(0, first); i <= last && i < Count(st); ++i) InvalidateItem(h, i);
    return TRUE;
}

LRESULT OnUpdate(HWND h, const State& st, int i) {
    if (i < 0 || i >= Count(st)) return FALSE;
    InvalidateItem(h, i);
    return TRUE;
}

LRESULT OnSetHotItem(State& st, int i) {
    int old = st.hot;
    st.hot = i;
    return old;
}

// ---------------------------------------------------------------- typing (LVM_ messages)
LRESULT OnGetSearchString(const State& st, LPWSTR out) {
    const std::wstring& typed = st.typeAhead.Text();
    if (out) {
        std::copy(typed.begin(), typed.end(), out);
        out[typed.size()] = 0;
    }
    return (LRESULT)typed.size();
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCCREATE) OnNcCreate(h);
    if (msg == WM_NCDESTROY) {
        OnNcDestroy(h);
        return DefWindowProcW(h, msg, w, l);
    }
    State* p = Get(h);
    if (!p) return DefWindowProcW(h, msg, w, l);
    State& st = *p;
    switch (msg) {
    case WM_CREATE: return IsReport(h) && !MakeHeader(h) ? -1 : 0;
    case WM_DESTROY: OnDestroy(h); return 0;
    case WM_NOTIFYFORMAT: return 2;  // NFR_UNICODE
    case WM_STYLECHANGED: OnStyleChanged(h, st, (int)w); return 0;
    case WM_SIZE: Layout(h); return 0;
    case WM_SETFONT: OnSetFont(h, st, (HFONT)w, LOWORD(l) != 0); return 0;
    case WM_GETFONT: return (LRESULT)FontOf(st);  // the stock one until a program sets another
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND: return OnEraseBackground(h, st, (HDC)w);
    case WM_PAINT: return OnPaint(h);
    case WM_PRINTCLIENT: OnPrintClient(h, (HDC)w, l); return 0;
    case WM_SETFOCUS: OnFocus(h, st, true); return 0;
    case WM_KILLFOCUS: OnFocus(h, st, false); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(h, false, PointOf(l), (UINT)w); return 0;
    case WM_RBUTTONDOWN: OnButtonDown(h, true, PointOf(l), (UINT)w); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(h, PointOf(l)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(h, PointOf(l)); return 0;
    case WM_RBUTTONUP: return OnRButtonUp(h, PointOf(l)) ? 0 : DefWindowProcW(h, msg, w, l);
    case WM_MOUSEMOVE: OnMouseMove(h, PointOf(l)); return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(h, (HWND)l); return 0;
    case WM_TIMER: return OnTimer(h, (UINT_PTR)w) ? 0 : DefWindowProcW(h, msg, w, l);
    case WM_KEYDOWN: return OnKeyDown(h, w, l);
    case WM_CHAR: OnChar(h, w); return 0;
    case WM_VSCROLL: OnVScroll(h, st, w); return 0;
    case WM_HSCROLL: OnHScroll(h, st, w); return 0;
    case WM_MOUSEWHEEL: OnWheel(h, st, GET_WHEEL_DELTA_WPARAM(w)); return 0;
    case WM_NOTIFY: return OnNotify(h, st, w, (NMHDR*)l);
    case WM_COMMAND: OnCommand(h, st, (HWND)l, HIWORD(w)); return 0;

    case LVM_GETITEMCOUNT: return Count(st);
    case LVM_SETITEMCOUNT: return OnSetItemCount(h, st, (int)w, (DWORD)l);
    case LVM_INSERTITEMW: return InsertItem(h, (const LVITEMW*)l);
    case LVM_DELETEITEM: return DeleteItem(h, (int)w);
    case LVM_DELETEALLITEMS: return DeleteAll(h);
    case LVM_GETITEMW: return GetItem(h, (LVITEMW*)l);
    case LVM_SETITEMW: return SetItem(h, (const LVITEMW*)l);
    case LVM_GETITEMTEXTW: return OnGetItemText(st, (int)w, (LVITEMW*)l);
    case LVM_SETITEMTEXTW: return OnSetItemText(h, (int)w, (const LVITEMW*)l);
    case LVM_GETITEMSTATE: return OnGetItemState(st, (int)w, (UINT)l);
    case LVM_SETITEMSTATE: return OnSetItemState(h, (int)w, (const LVITEMW*)l);
    case LVM_GETNEXTITEM: return NextItem(h, (int)w, LOWORD(l));
    case LVM_FINDITEMW: return OnFindItem(h, (int)w, (const LVFINDINFOW*)l);
    case LVM_GETSELECTEDCOUNT: return SelectedCount(st).value;
    case LVM_GETSELECTIONMARK: return st.anchor;
    case LVM_SETSELECTIONMARK: return OnSetSelectionMark(st, (int)l);
    case LVM_GETCALLBACKMASK: return st.callbackMask;
    case LVM_SETCALLBACKMASK: return OnSetCallbackMask(st, (UINT)w);
    case LVM_SORTITEMS: return SortItems(h, (LPARAM)w, (PFNLVCOMPARE)l, false);
    case LVM_SORTITEMSEX: return SortItems(h, (LPARAM)w, (PFNLVCOMPARE)l, true);

    case LVM_INSERTCOLUMNW: return InsertColumn(h, (int)w, (const LVCOLUMNW*)l);
    case LVM_DELETECOLUMN: return DeleteColumn(h, (int)w);
    case LVM_GETCOLUMNW: return GetColumn(h, (int)w, (LVCOLUMNW*)l);
    case LVM_SETCOLUMNW: return SetColumn(h, (int)w, (const LVCOLUMNW*)l);
    case LVM_GETCOLUMNWIDTH: return ColumnWidth(h, (int)w);
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(h, (int)w, (short)LOWORD(l));
    case LVM_GETHEADER: return (LRESULT)st.header;
    case LVM_GETCOLUMNORDERARRAY: return OnGetColumnOrder(st, (int)w, (int*)l);
    case LVM_SETCOLUMNORDERARRAY: return OnSetColumnOrder(h, st, (int)w, (const int*)l);

    case LVM_GETIMAGELIST: return OnGetImageList(st, (int)w);
    case LVM_SETIMAGELIST: return OnSetImageList(h, st, (int)w, (HIMAGELIST)l);
    case LVM_GETBKCOLOR: return st.bk;
    case LVM_SETBKCOLOR:
    case CCM_SETBKCOLOR: return OnSetColor(h, st.bk, (COLORREF)l);
    case LVM_GETTEXTCOLOR: return st.text;
    case LVM_SETTEXTCOLOR: return OnSetColor(h, st.text, (COLORREF)l);
    case LVM_GETTEXTBKCOLOR: return st.textBk;
    case LVM_SETTEXTBKCOLOR: return OnSetColor(h, st.textBk, (COLORREF)l);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return st.exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return OnSetExtendedStyle(h, st, (DWORD)w, (DWORD)l);
    case LVM_GETSTRINGWIDTHW: return l ? StringWidth(st, (LPCWSTR)l) : 0;
    case LVM_GETVIEW: return Style(h) & LVS_TYPEMASK;
    case LVM_SETVIEW: return OnSetView(h, (DWORD)w);

    case LVM_GETITEMRECT: return OnGetItemRect(st, (int)w, (RECT*)l);
    case LVM_GETSUBITEMRECT: return OnGetSubItemRect(st, (int)w, (RECT*)l);
    case LVM_GETITEMPOSITION: return OnGetItemPosition(st, (int)w, (POINT*)l);
    case LVM_GETVIEWRECT: return OnGetViewRect(st, (RECT*)l);
    case LVM_GETORIGIN: return OnGetOrigin(h, st, (POINT*)l);
    case LVM_HITTEST: return OnHitTest(st, (LVHITTESTINFO*)l, false);
    case LVM_SUBITEMHITTEST: return OnHitTest(st, (LVHITTESTINFO*)l, true);
    case LVM_ENSUREVISIBLE: return EnsureVisible(h, (int)w, (BOOL)l).ok;
    case LVM_SCROLL: return OnScroll(h, st, (int)w, (int)l);
    case LVM_GETTOPINDEX: return OnGetTopIndex(h, st);
    case LVM_GETCOUNTPERPAGE: return CountPerPage(st);
    case LVM_REDRAWITEMS: return OnRedrawItems(h, st, (int)w, (int)l);
    case LVM_UPDATE: return OnUpdate(h, st, (int)w);
    case LVM_ARRANGE: InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETHOTITEM: return st.hot;
    case LVM_SETHOTITEM: return OnSetHotItem(st, (int)w);

    case LVM_EDITLABELW: return (LRESULT)EditLabel(h, (int)w);
    case LVM_GETEDITCONTROL: return (LRESULT)st.edit;
    case LVM_CANCELEDITLABEL: (void)EndEdit(h, false); return 0;
    case LVM_GETISEARCHSTRINGW: return OnGetSearchString(st, (LPWSTR)l);

    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT: return TRUE;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

State* Get(HWND h) { return tavctl::FindWindowState<State>(h); }

int Count(const State& st) { return OwnerData(st.self) ? st.ownerCount : (int)st.items.size(); }

Asked<UINT> ItemState(State& st, int i, UINT mask) {
    if (i < 0 || i >= Count(st)) return {0, true};
    UINT s;
    if (OwnerData(st.self))
        s = i < (int)st.ownerStates.size() ? st.ownerStates[i] : 0;
    else
        s = st.items[i].state;
    UINT ask = st.callbackMask & mask;
    if (ask && !OwnerData(st.self)) {
        LVITEMW lvi{};
        lvi.mask = LVIF_STATE;
        lvi.iItem = i;
        lvi.stateMask = ask;
        wchar_t dummy[1];
        if (!AskDispInfo(st, &lvi, dummy, 1)) return {0, false};
        s = (s & ~ask) | (lvi.state & ask);
    }
    return {s & mask, true};
}

Asked<std::wstring> ItemText(State& st, int i, int sub) {
    if (i < 0 || i >= Count(st) || sub < 0) return {std::wstring(), true};
    if (!OwnerData(st.self)) {
        const Item& it = st.items[i];
        if ((size_t)sub >= it.cells.size()) return {std::wstring(), true};
        if (!it.cells[sub].callback) return {it.cells[sub].text, true};
    }
    wchar_t buf[1024];
    LVITEMW lvi{};
    lvi.mask = LVIF_TEXT;
    lvi.iItem = i;
    lvi.iSubItem = sub;
    lvi.lParam = ItemParam(st, i);
    if (!AskDispInfo(st, &lvi, buf, (int)(sizeof buf / sizeof buf[0]))) return {std::wstring(), false};
    return {buf, true};
}

Asked<int> ItemImage(State& st, int i, int sub) {
    if (i < 0 || i >= Count(st) || sub < 0) return {I_IMAGENONE, true};
    int image = I_IMAGECALLBACK;
    if (!OwnerData(st.self)) {
        const Item& it = st.items[i];
        if ((size_t)sub >= it.cells.size()) return {I_IMAGENONE, true};
        image = it.cells[sub].image;
    }
    if (image != I_IMAGECALLBACK) return {image, true};
    wchar_t dummy[1];
    LVITEMW lvi{};
    lvi.mask = LVIF_IMAGE;
    lvi.iItem = i;
    lvi.iSubItem = sub;
    lvi.iImage = I_IMAGENONE;
    lvi.lParam = ItemParam(st, i);
    if (!AskDispInfo(st, &lvi, dummy, 1)) return {I_IMAGENONE, false};
    return {lvi.iImage, true};
}

LPARAM ItemParam(const State& st, int i) {
    if (OwnerData(st.self) || i < 0 || i >= (int)st.items.size()) return 0;
    return st.items[i].lParam;
}

Done SetState(HWND h, int i, UINT state, UINT mask) {
    State* st = Get(h);
    if (!st) return {false, true};
    if (i != -1) return SetOneState(h, i, state, mask);
    if (OwnerData(h)) {
        // One notification stands for every item.
        UINT m = mask & (LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT);
        NMLISTVIEW nm = ChangeInfo(*st, -1, LVIF_STATE, 0, state & m);
        nm.uOldState = 0;
        for (UINT& s : st->ownerStates) s = (s & ~m) | (state & m & ~LVIS_FOCUSED);
        if ((m & LVIS_FOCUSED) && !(state & LVIS_FOCUSED)) st->focus = -1;
        InvalidateRect(h, nullptr, TRUE);
        return {true, Notify(h, LVN_ITEMCHANGED, &nm.hdr).alive};
    }
    BOOL ok = TRUE;
    // Focus belongs to one item: "all items focused" focuses none.
    UINT m = (state & LVIS_FOCUSED) ? (mask & ~LVIS_FOCUSED) : mask;
    for (int k = 0; k < Count(*st); ++k) {
        Done one = SetOneState(h, k, state, m);
        if (!one.alive) return {false, false};
        if (!one.ok) ok = FALSE;
    }
    return {ok != FALSE, true};
}

bool SelectOnly(HWND h, int i) {
    State* st = Get(h);
    if (!st) return true;
    if (!DeselectOthers(h, *st, i)) return false;
    return i < 0 || SetOneState(h, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED).alive;
}

Asked<int> SelectedCount(State& st) {
    int n = 0;
    for (int i = 0; i < Count(st); ++i) {
        Asked<UINT> s = ItemState(st, i, LVIS_SELECTED);
        if (!s.alive) return {0, false};
        if (s.value & LVIS_SELECTED) ++n;
    }
    return {n, true};
}

// LVM_FINDITEM: from the item after `start`, wrapping round with LVFI_WRAP;
// a list without data of its own asks the parent (LVN_ODFINDITEM).
Asked<int> FindItem(HWND h, int start, const LVFINDINFOW* fi) {
    State* st = Get(h);
    if (!st || !fi) return {-1, true};
    const int n = Count(*st);
    if (n == 0) return {-1, true};
    if (OwnerData(h)) {
        NMLVFINDITEMW nm{};
        nm.iStart = start + 1;
        nm.lvfi = *fi;
        Sent asked = Notify(h, LVN_ODFINDITEMW, &nm.hdr);
        if (!asked.alive) return {-1, false};
        return {asked.result >= 0 && asked.result < n ? (int)asked.result : -1, true};
    }
    // Items from a to b; the parent may delete some while it is asked for texts.
    auto search = [&](int a, int b) -> Asked<int> {
        for (int i = a; i < b && i < Count(*st); ++i) {
            Asked<bool> found = Matches(*st, i, fi);
            if (!found.alive) return {-1, false};
            if (found.value) return {i, true};
        }
        return {-1, true};
    };
    const int from = start < 0 ? 0 : start + 1;
    Asked<int> found = search(from, n);
    if (!found.alive || found.value >= 0 || !(fi->flags & LVFI_WRAP)) return found;
    return search(0, std::min(from, n));
}

bool IsReport(HWND h) { return (Style(h) & LVS_TYPEMASK) == LVS_REPORT; }

}  // namespace tavlv

namespace tavctl {

BOOL RegisterListView() {
    return RegisterControlClass(WC_LISTVIEWW, tavlv::ListViewProc);
}

}  // namespace tavctl
