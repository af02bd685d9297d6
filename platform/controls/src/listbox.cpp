// The "ListBox" window class and the "ComboLBox" list of combo boxes.
#include "controls/controls.h"
#include "controls_internal.h"
#include "controls/typeahead.h"
#include "controls/wheel.h"
#include "listbox_internal.h"
#include "core/nls.h"

#include <algorithm>
#include <string>
#include <vector>


namespace tavlistbox {
namespace {

// Scrolls the list while a drag holds the mouse above or below it.
constexpr UINT_PTR kDragTimer = 0x4C42;
// Each tick passes the last mouse point to DragTo, which moves the top by one item in a list of
// equal heights. At 50 ms that is at most about 20 items a second.
constexpr UINT kDragTimerMs = 50;

// The list's style decides which fields count: with strings, text comes from the inserting message
// and data starts at 0; without strings, that message's lParam goes into data and text stays
// empty. The sel flag is read only in multiple-selection lists; other lists keep their selection
// in ListBox::cursel.
struct ListItem {
    std::wstring text;
    ULONG_PTR data = 0;
    bool sel = false;
    int height = 0;  // LBS_OWNERDRAWVARIABLE only
};

// State of one list window, reached through FindListBox from WM_NCCREATE until WM_NCDESTROY. In
// cursel, caret and anchor, -1 means none; Insert and Delete shift all three so that they stay
// with their items.
struct ListBox {
    HWND h = nullptr;
    HWND combo = nullptr;  // the combo box of a "ComboLBox"
    std::vector<ListItem> items;
    int cursel = -1;  // single selection
    int caret = -1;
    int anchor = -1;
    // The first item shown. SetTop holds it between 0 and MaxTop; code that removes items or
    // changes heights or the window size has to clamp it again.
    int top = 0;
    // Must stay at 1 or more, because IntegralHeight divides by it. MeasureFont, Measure and
    // OnSetItemHeight each keep to that lower limit.
    int itemHeight = 16;
    int hExtent = 0;
    int hPos = 0;
    int aveChar = 6;
    std::vector<int> tabs;  // pixels
    HFONT font = nullptr;
    LCID locale = LOCALE_USER_DEFAULT;
    bool focused = false;
    bool tracking = false;      // left button held in the list
    bool dragSelect = true;     // state a Ctrl drag gives (extended selection)
    // One flag per item as of the button press. Items may be added during the drag, so DragTo
    // checks the size before it reads a flag.
    std::vector<bool> dragBase; // selection before a Ctrl drag
    POINT dragAt{0, 0};         // last drag point and keys, for the scroll timer
    WPARAM dragKeys = 0;
    bool comboDown = false;     // button pressed inside the dropped list
    bool noRedraw = false;
    // Set while IntegralHeight resizes the window: the WM_SIZE this causes comes back to
    // IntegralHeight, which then returns at once.
    bool sizing = false;
    bool vbar = false;  // created with WS_VSCROLL / WS_HSCROLL (the bits go while a bar is hidden)
    bool hbar = false;
    // Set while UpdateScroll changes the bars. A bar that appears or goes can send WM_SIZE;
    // OnListSize then leaves the window height alone, and the nested UpdateScroll returns.
    bool inScroll = false;
    tavctl::TypeAhead typeAhead;
    tavctl::WheelScroll wheel;
};

ListBox* FindListBox(HWND h) { return tavctl::FindWindowState<ListBox>(h); }

// Read from the window at each call, so a style bit changed later takes effect at the next test.
// The exceptions are the values OnListCreate copies: noRedraw, vbar and hbar.
LONG Style(const ListBox& lb) { return GetWindowLongW(lb.h, GWL_STYLE); }
bool OwnerDraw(const ListBox& lb) { return (Style(lb) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(const ListBox& lb) { return (Style(lb) & LBS_OWNERDRAWVARIABLE) != 0; }
// Only an owner-drawn list without LBS_HASSTRINGS has no strings. For such a list the text
// parameters of the LB_ messages carry plain data values instead of pointers to text.
bool HasStrings(const ListBox& lb) { return !OwnerDraw(lb) || (Style(lb) & LBS_HASSTRINGS); }
bool NoSel(const ListBox& lb) { return (Style(lb) & LBS_NOSEL) != 0; }
// When both LBS_MULTIPLESEL and LBS_EXTENDEDSEL are set, the list counts as extended. A combo
// box's list selects a single item whatever its style bits say.
bool Multiple(const ListBox& lb) {
    return !lb.combo && (Style(lb) & LBS_MULTIPLESEL) && !(Style(lb) & LBS_EXTENDEDSEL);
}
bool Extended(const ListBox& lb) { return !lb.combo && (Style(lb) & LBS_EXTENDEDSEL); }
bool MultiSel(const ListBox& lb) { return Multiple(lb) || Extended(lb); }
// Cast to int so that comparisons with -1 and other negative indexes stay signed.
int Count(const ListBox& lb) { return (int)lb.items.size(); }

// Where owner-draw requests go and what they say the control is.
struct Owner {
    HWND to;
    UINT type;
    UINT id;
    HWND item;
};
// For a combo box's list the receiver is the parent of the combo box, and the request carries the
// combo box's type, id and window. The owner therefore handles the items as belonging to the combo
// box.
Owner OwnerOf(const ListBox& lb) {
    if (lb.combo) return Owner{GetParent(lb.combo), ODT_COMBOBOX, (UINT)GetDlgCtrlID(lb.combo), lb.combo};
    return Owner{GetParent(lb.h), ODT_LISTBOX, (UINT)GetDlgCtrlID(lb.h), lb.h};
}

// WM_COMMAND to the parent (a combo box's list tells its combo box
// directly and sends none).
tavctl::Sent NotifyList(const ListBox& lb, WORD code) {
    if (lb.combo) return {};
    // Selection and double-click codes need LBS_NOTIFY; the focus codes go out without it.
    if ((code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL) && !(Style(lb) & LBS_NOTIFY)) return {};
    return tavctl::NotifyCommand(lb.h, code);
}

// Invalidates the whole client area with erasing, which gives an owner-drawn list its
// WM_ERASEBKGND. While drawing is off nothing is invalidated; OnListSetRedraw makes up for it with
// a single call when drawing comes back on.
void Redraw(ListBox& lb) {
    if (!lb.noRedraw) InvalidateRect(lb.h, nullptr, TRUE);
}

// Falls back to the common height for an index outside the list, so an empty variable list still
// has a row height for OnGetItemRect.
int ItemH(const ListBox& lb, int i) {
    if (Variable(lb) && i >= 0 && i < Count(lb)) return lb.items[i].height;
    return lb.itemHeight;
}

int ClientHeight(const ListBox& lb) {
    RECT rc;
    GetClientRect(lb.h, &rc);
    return rc.bottom;
}
int ClientWidth(const ListBox& lb) {
    RECT rc;
    GetClientRect(lb.h, &rc);
    return rc.right;
}

// The y of item i's top relative to the client area.
int ItemY(const ListBox& lb, int i) {
    // With top 3 and height 16, item 5 lies at 32 and item 1 at -32.
    if (!Variable(lb)) return (i - lb.top) * lb.itemHeight;
    int y = 0;
    // From the top item on, the heights of the items between are added; above it they are
    // subtracted, item i's own included. Heights 10, 20, 30 with top 2 put item 0 at -30.
    if (i >= lb.top)
        for (int k = lb.top; k < i; ++k) y += ItemH(lb, k);
    else
        for (int k = i; k < lb.top; ++k) y -= ItemH(lb, k);
    return y;
}

RECT ItemRect(const ListBox& lb, int i) {
    int y = ItemY(lb, i);
    // The wider of client and extent, so that the highlight still covers the row after scrolling
    // sideways. Client width 100, extent 300 and hPos 50 give a rectangle from -50 to 250.
    int w = std::max(ClientWidth(lb), lb.hExtent);
    return RECT{-lb.hPos, y, w - lb.hPos, y + ItemH(lb, i)};
}

// Items from `from` that fit wholly in the client height (at least one).
int FullyVisible(const ListBox& lb, int from) {
    // Adds heights from the given item until one would pass the bottom: 50 pixels hold three items
    // of 16 (48), and the fourth would end at 64.
    int ch = ClientHeight(lb), n = 0, y = 0;
    for (int i = from; i < Count(lb); ++i) {
        y += ItemH(lb, i);
        if (y > ch) break;
        ++n;
    }
    // With no item at that index, as in an empty list, the loop counts nothing, so equal heights
    // give the room there is: 50 / 16 = 3.
    if (!Variable(lb) && from >= Count(lb)) n = ch / std::max(1, lb.itemHeight);
    return std::max(1, n);
}

// The highest top index that still fills the client area.
int MaxTop(const ListBox& lb) {
    // Walks up from the end while the items still fit. Ten items of 16 in 50 pixels stop at 7,
    // since items 7 to 9 take 48.
    int ch = ClientHeight(lb), y = 0, t = Count(lb);
    while (t > 0 && y + ItemH(lb, t - 1) <= ch) y += ItemH(lb, --t);
    // When not even the last item fits, t is still Count, one past the end; this brings it back to
    // the last item. An empty list gives 0.
    return std::min(t, std::max(0, Count(lb) - 1));
}

// The item under a client y, or -1 below the last item.
int ItemAtY(const ListBox& lb, int y) {
    if (Count(lb) == 0) return -1;
    // However far above the client the point lies, the answer is the item just before the top one,
    // or item 0. Callers that want another answer for such points test y themselves.
    if (y < 0) return std::max(0, lb.top - 1);
    int acc = 0;
    for (int i = lb.top; i < Count(lb); ++i) {
        acc += ItemH(lb, i);
        // An item owns its first row but not the row after its last: with heights of 16, y 15 is
        // the top item and y 16 the next.
        if (y < acc) return i;
    }
    return -1;
}

// The window's scroll bars show the top index and the horizontal offset.
void UpdateScroll(ListBox& lb) {
    if (lb.inScroll || (!lb.vbar && !lb.hbar)) return;
    lb.inScroll = true;
    // A bar that comes or goes changes the client area: a second pass settles it.
    RECT client{};
    GetClientRect(lb.h, &client);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            RECT now{};
            GetClientRect(lb.h, &now);
            if (EqualRect(&now, &client)) break;  // no bar came or went
        }
        // With LBS_DISABLENOSCROLL a bar that has nothing to scroll is greyed instead of hidden,
        // so the client area keeps its size.
        const UINT keep = (Style(lb) & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
        if (lb.vbar) {
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, 0, 0, 0, 0};
            // The range is inclusive and the page shortens the thumb's travel. Ten items with a
            // page of 3 give the range 0 to 9 and a last position of 9 - 3 + 1 = 7, the same as
            // MaxTop for equal heights.
            si.nMax = std::max(0, Count(lb) - 1);
            si.nPage = (UINT)std::min(FullyVisible(lb, lb.top), Count(lb));
            si.nPos = lb.top;
            SetScrollInfo(lb.h, SB_VERT, &si, !lb.noRedraw);
        }
        if (lb.hbar) {
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, 0, 0, 0, 0};
            // Extent 300 in a client width of 100 gives the range 0 to 299 and a last position of
            // 200, which is also SetHPos's limit.
            si.nMax = std::max(0, lb.hExtent - 1);
            si.nPage = (UINT)ClientWidth(lb);
            si.nPos = lb.hPos;
            SetScrollInfo(lb.h, SB_HORZ, &si, !lb.noRedraw);
        }
    }
    lb.inScroll = false;
}

void SetTop(ListBox& lb, int t) {
    // Callers may pass values beyond either end, such as top - 1 at the start or Count for the
    // bottom, and rely on this clamp. A top that does not change costs no repaint.
    t = std::clamp(t, 0, MaxTop(lb));
    if (t == lb.top) return;
    lb.top = t;
    UpdateScroll(lb);
    Redraw(lb);
}

void SetHPos(ListBox& lb, int x) {
    // The extent starts at 0, so the list does not move sideways until LB_SETHORIZONTALEXTENT sets
    // one wider than the client.
    x = std::clamp(x, 0, std::max(0, lb.hExtent - ClientWidth(lb)));
    if (x == lb.hPos) return;
    lb.hPos = x;
    UpdateScroll(lb);
    Redraw(lb);
}

// Scrolls as little as it can. With partialOk it is enough that the item's first row shows, so a
// click on a cut-off item does not move the list under the mouse. In 50 pixels with heights of 16
// and top 0, item 3 (48 to 64) moves the top to 1, but with partialOk the top stays at 0.
void EnsureVisible(ListBox& lb, int i, bool partialOk = false) {
    if (i < 0 || i >= Count(lb)) return;
    if (i < lb.top) {
        SetTop(lb, i);
        return;
    }
    const int ch = ClientHeight(lb);
    int t = lb.top;
    auto bottomOf = [&](int from) {
        int y = 0;
        for (int k = from; k <= i; ++k) y += ItemH(lb, k);
        return y;
    };
    while (t < i && (partialOk ? bottomOf(t) - ItemH(lb, i) >= ch : bottomOf(t) > ch)) ++t;
    SetTop(lb, t);
}

bool IsSel(const ListBox& lb, int i) {
    if (i < 0 || i >= Count(lb)) return false;
    return MultiSel(lb) ? lb.items[i].sel : lb.cursel == i;
}

int Compare(const ListBox& lb, const std::wstring& a, const std::wstring& b) {
    // CompareStringW returns 1, 2 or 3, so taking 2 away gives -1, 0 or 1; its failure value 0
    // becomes -2 and counts as less. Case is ignored in sorting and searching alike, so "abc" and
    // "ABC" are equal even for LB_FINDSTRINGEXACT.
    return CompareStringW(lb.locale, NORM_IGNORECASE, a.c_str(), (int)a.size(), b.c_str(), (int)b.size()) - 2;
}

// Asks the owner of the list; a list without one gets no answer.
tavctl::Sent AskOwner(const ListBox& lb, UINT msg, void* data) {
    // The owner's handler may destroy the list while it answers. Callers must therefore test alive
    // before they touch lb again, and return at once when it is false.
    const Owner o = OwnerOf(lb);
    return tavctl::SendFor(lb.h, o.to, msg, o.id, (LPARAM)data);
}

// Where a new item goes in a sorted list: after the items that do not sort after it.
tavctl::Asked<int> SortedPos(ListBox& lb, const ListItem& it) {
    // Binary search: items before lo do not sort after the new one, and those from hi on do. An
    // equal item moves lo past it, so duplicates keep their order of arrival. Adding b to a, b, b,
    // d tests index 2, then 3, and returns 3.
    int lo = 0, hi = Count(lb);
    const bool strings = HasStrings(lb);
    const Owner o = OwnerOf(lb);
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        int c;
        if (strings) {
            c = Compare(lb, lb.items[mid].text, it.text);
        } else {
            COMPAREITEMSTRUCT cis{};
            cis.CtlType = o.type;
            cis.CtlID = o.id;
            cis.hwndItem = o.item;
            cis.itemID1 = (UINT)mid;
            cis.itemData1 = lb.items[mid].data;
            // The new item is not in the list yet and has no index, so the owner has to compare it
            // by itemData2.
            cis.itemID2 = (UINT)-1;
            cis.itemData2 = it.data;
            cis.dwLocaleId = lb.locale;
            tavctl::Sent asked = AskOwner(lb, WM_COMPAREITEM, &cis);
            if (!asked.alive) return {0, false};
            c = (int)asked.result;
            hi = std::min(hi, Count(lb));  // the owner may have deleted items meanwhile
        }
        if (c <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // If the owner deleted items, lo may lie past the new end; the caller needs an index it can
    // insert at.
    return {std::min(lo, Count(lb)), true};
}

tavctl::Asked<int> Measure(ListBox& lb, int index, ULONG_PTR data) {
    const Owner o = OwnerOf(lb);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = o.type;
    mis.CtlID = o.id;
    mis.itemID = (UINT)index;
    mis.itemWidth = (UINT)ClientWidth(lb);
    // Filled in beforehand, so an owner that leaves the structure alone keeps the present height.
    mis.itemHeight = (UINT)lb.itemHeight;
    mis.itemData = data;
    if (!AskOwner(lb, WM_MEASUREITEM, &mis).alive) return {0, false};
    // An answer of 0 becomes 1 and 300 becomes 255, the same limits as for LB_SETITEMHEIGHT.
    return {(int)std::clamp<UINT>(mis.itemHeight, 1, 255), true};
}

// Takes l as text or as data according to HasStrings. A sorted insert ignores index; otherwise a
// negative index appends, and one beyond Count fails. Returns the new item's index, or LB_ERR when
// the owner destroyed the list while being asked.
LRESULT Insert(ListBox& lb, int index, LPARAM l, bool sort) {
    ListItem it;
    if (HasStrings(lb))
        it.text = l ? (const wchar_t*)l : L"";
    else
        it.data = (ULONG_PTR)l;
    if (sort) {
        tavctl::Asked<int> at = SortedPos(lb, it);
        if (!at.alive) return LB_ERR;
        index = at.value;
    } else if (index < 0) {
        index = Count(lb);
    } else if (index > Count(lb)) {
        return LB_ERR;
    }
    // A provisional height, so that layout works if the owner sends messages to the list while it
    // is still answering WM_MEASUREITEM.
    it.height = lb.itemHeight;
    lb.items.insert(lb.items.begin() + index, std::move(it));
    // An index at or after the new item moves up with its item: cursel 2 becomes 3 after an insert
    // at 2. The value -1 stays, as index is not negative here.
    if (lb.cursel >= index) ++lb.cursel;
    if (lb.caret >= index) ++lb.caret;
    if (lb.anchor >= index) ++lb.anchor;
    if (Variable(lb)) {
        tavctl::Asked<int> height = Measure(lb, index, (ULONG_PTR)l);
        if (!height.alive) return LB_ERR;
        // The item is already in the list while the owner is asked, and the owner may have removed
        // items, so the index is tested again.
        if (index < Count(lb)) lb.items[index].height = height.value;
    }
    UpdateScroll(lb);
    Redraw(lb);
    return index;
}

// Tells the owner that item i goes; false when the list went with it.
[[nodiscard]] bool SendDelete(ListBox& lb, int i) {
    // A list that draws its own items sends WM_DELETEITEM only for those with nonzero data; an
    // owner-drawn list sends it for each.
    if (!OwnerDraw(lb) && lb.items[i].data == 0) return true;
    const Owner o = OwnerOf(lb);
    DELETEITEMSTRUCT dis{};
    dis.CtlType = o.type;
    dis.CtlID = o.id;
    dis.itemID = (UINT)i;
    dis.hwndItem = o.item;
    dis.itemData = lb.items[i].data;
    return AskOwner(lb, WM_DELETEITEM, &dis).alive;
}

LRESULT Delete(ListBox& lb, int i) {
    if (i < 0 || i >= Count(lb)) return LB_ERR;
    // The owner may have destroyed the list or changed it meanwhile.
    if (!SendDelete(lb, i) || i >= Count(lb)) return LB_ERR;
    lb.items.erase(lb.items.begin() + i);
    // A selection or anchor on the deleted item becomes -1, and one after it moves down with its
    // item. Deleting item 2 turns 2 into -1 and 5 into 4.
    auto shift = [&](int& v) {
        if (v == i)
            v = -1;
        else if (v > i)
            --v;
    };
    shift(lb.cursel);
    // Unlike the other two, a caret on the deleted item keeps its index and so lands on the
    // following item. If the last item went, the caret moves to the one before, and to -1 when the
    // list is now empty.
    if (lb.caret > i || (lb.caret == i && lb.caret >= Count(lb))) --lb.caret;
    shift(lb.anchor);
    // With fewer items the old top could leave blank room at the bottom.
    lb.top = std::clamp(lb.top, 0, MaxTop(lb));
    UpdateScroll(lb);
    Redraw(lb);
    return Count(lb);
}

void Reset(ListBox& lb) {
    // Count is read again in each round because the owner may change the list while it handles
    // WM_DELETEITEM. The items stay in place until the owner has heard of them all.
    for (int i = 0; i < Count(lb); ++i)
        if (!SendDelete(lb, i)) return;
    lb.items.clear();
    lb.cursel = lb.caret = lb.anchor = -1;
    lb.top = 0;
    UpdateScroll(lb);
    Redraw(lb);
}

// ---------------------------------------------------------------- selection
// Changes of the user's making; the results say whether anything changed.
bool SelectOnly(ListBox& lb, int i) {
    // Tracks real changes only, because the callers send LBN_SELCHANGE just when this returns
    // true. Choosing the selected item again is not reported.
    bool changed = false;
    if (MultiSel(lb)) {
        for (int k = 0; k < Count(lb); ++k) {
            bool want = k == i;
            if (lb.items[k].sel != want) {
                lb.items[k].sel = want;
                changed = true;
            }
        }
    } else if (lb.cursel != i) {
        lb.cursel = i;
        changed = true;
    }
    Redraw(lb);
    return changed;
}

// Takes the ends in either order. With exclusive, items outside the range are deselected,
// otherwise they keep their state. In a list of five with item 0 selected, turning on 4 to 2
// leaves 2, 3, 4 with exclusive and 0, 2, 3, 4 without.
bool SetRange(ListBox& lb, int a, int b, bool on, bool exclusive) {
    if (a > b) std::swap(a, b);
    bool changed = false;
    for (int k = 0; k < Count(lb); ++k) {
        bool want = (k >= a && k <= b) ? on : (exclusive ? false : lb.items[k].sel);
        if (lb.items[k].sel != want) {
            lb.items[k].sel = want;
            changed = true;
        }
    }
    Redraw(lb);
    return changed;
}

void SetCaret(ListBox& lb, int i, bool partialOk = false) {
    if (lb.caret != i) {
        lb.caret = i;
        Redraw(lb);
    }
    // Runs even when the caret stays, since the list may have been scrolled away from it.
    EnsureVisible(lb, i, partialOk);
}

// Moves the caret to i as a key without (or with) Shift and Ctrl does;
// false when the parent destroyed the list on hearing of it.
[[nodiscard]] bool KeyTo(ListBox& lb, int i, bool shift, bool ctrl) {
    if (Count(lb) == 0) return true;
    // Lets callers pass cur - 1 or cur + page without testing for the ends.
    i = std::clamp(i, 0, Count(lb) - 1);
    // These lists move only the caret here; in a multiple-selection list KeySpace does the
    // toggling.
    if (NoSel(lb) || Multiple(lb)) {
        SetCaret(lb, i);
        return true;
    }
    bool changed = false;
    if (Extended(lb)) {
        // Shift selects from the anchor, which stays put, so the range can shrink again: with
        // anchor 2, reaching 5 selects 2 to 5, and going back to 4 leaves 2 to 4. Without an
        // anchor the old caret becomes one. Ctrl alone moves the caret and leaves the selection.
        if (shift) {
            if (lb.anchor < 0) lb.anchor = lb.caret >= 0 ? lb.caret : i;
            changed = SetRange(lb, lb.anchor, i, true, !ctrl);
        } else if (!ctrl) {
            changed = SelectOnly(lb, i);
            lb.anchor = i;
        }
        SetCaret(lb, i);
    } else {
        changed = SelectOnly(lb, i);
        SetCaret(lb, i);
    }
    // The notification comes last, with the caret and selection already in place, because the
    // parent may query the list or destroy it while handling it.
    return !changed || NotifyList(lb, LBN_SELCHANGE).alive;
}

// ---------------------------------------------------------------- painting
tavctl::Asked<HBRUSH> ColorBrush(const ListBox& lb, HDC dc) {
    const Owner o = OwnerOf(lb);
    // Defaults go in before the owner is asked, so that colours it sets on the DC replace them.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    tavctl::Sent asked = tavctl::SendFor(lb.h, o.to, WM_CTLCOLORLISTBOX, (WPARAM)dc, (LPARAM)lb.h);
    if (!asked.alive) return {nullptr, false};
    // The brush belongs to the owner or to the system, so nobody here deletes it.
    HBRUSH b = asked.result ? (HBRUSH)asked.result : GetSysColorBrush(COLOR_WINDOW);
    // Comes after the owner's answer, so a disabled list is grey whatever colour the owner set. A
    // combo box's list takes the enabled state of its combo box.
    if (!IsWindowEnabled(lb.combo ? lb.combo : lb.h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return {b, true};
}

// Draws item i; false when an owner that draws it destroyed the list.
[[nodiscard]] bool PaintItem(ListBox& lb, HDC dc, int i, const RECT& r, HBRUSH bg) {
    const bool sel = IsSel(lb, i);
    const bool focus = lb.focused && i == lb.caret && !lb.combo;
    const bool enabled = IsWindowEnabled(lb.combo ? lb.combo : lb.h);
    if (OwnerDraw(lb)) {
        const Owner o = OwnerOf(lb);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = o.type;
        dis.CtlID = o.id;
        dis.itemID = (UINT)i;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (sel ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = o.item;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = lb.items[i].data;
        // The owner may select other objects or colours into the DC; restoring it keeps them from
        // the next item.
        int saved = SaveDC(dc);
        const bool alive = AskOwner(lb, WM_DRAWITEM, &dis).alive;
        RestoreDC(dc, saved);
        return alive;
    }
    COLORREF oldText = GetTextColor(dc);
    // A disabled list shows its selected items like the others, without the highlight.
    if (sel && enabled) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(dc, &r, bg);
    }
    const std::wstring& t = lb.items[i].text;
    SetBkMode(dc, TRANSPARENT);
    // Tab positions are counted from the start of the text, which moves with hPos, so the columns
    // scroll along with the rest of the item.
    if (Style(lb) & LBS_USETABSTOPS)
        TabbedTextOutW(dc, r.left + 2, r.top, t.c_str(), (int)t.size(), (int)lb.tabs.size(),
                       lb.tabs.empty() ? nullptr : lb.tabs.data(), r.left + 2);
    else
        TextOutW(dc, r.left + 2, r.top, t.c_str(), (int)t.size());
    // The next item relies on the text colour that ColorBrush set.
    SetTextColor(dc, oldText);
    if (focus) {
        // Spans the visible width rather than the item's rectangle, so the frame stays whole when
        // the list is scrolled sideways.
        RECT f{0, r.top, ClientWidth(lb), r.bottom};
        DrawFocusRect(dc, &f);
    }
    return true;
}

// The background (when asked) and the items shown; false when the owner
// destroyed the list.
[[nodiscard]] bool PaintItems(ListBox& lb, HDC dc, const RECT& rc, bool background) {
    // Asked once per painting; the colours it leaves in the DC serve the items below.
    tavctl::Asked<HBRUSH> bg = ColorBrush(lb, dc);
    if (!bg.alive) return false;
    if (background) FillRect(dc, &rc, bg.value);
    for (int i = lb.top; i < Count(lb); ++i) {
        RECT r = ItemRect(lb, i);
        if (r.top >= rc.bottom) break;
        if (!PaintItem(lb, dc, i, r, bg.value)) return false;
    }
    // With no item to carry the focus, a frame one row high at the top shows it.
    if (Count(lb) == 0 && lb.focused && !lb.combo && !OwnerDraw(lb)) {
        RECT f{0, 0, rc.right, lb.itemHeight};
        DrawFocusRect(dc, &f);
    }
    return true;
}

void Paint(ListBox& lb, HDC dc, bool background = true) {
    RECT rc;
    GetClientRect(lb.h, &rc);
    HFONT oldFont = lb.font ? (HFONT)SelectObject(dc, lb.font) : nullptr;
    (void)PaintItems(lb, dc, rc, background);
    // Uses only the DC and a local handle, because lb may no longer exist after PaintItems.
    if (oldFont) SelectObject(dc, oldFont);
}

// An owner-drawn list has its ground laid by WM_ERASEBKGND, so that a
// subclass that erases in its own way keeps that below the items.
void PaintList(HWND h, HDC dc) {
    if (ListBox* lb = FindListBox(h)) Paint(*lb, dc, !OwnerDraw(*lb));
}

LRESULT OnListErase(ListBox& lb, HDC dc) {
    if (!OwnerDraw(lb)) return 1;  // the painting lays the ground
    tavctl::Asked<HBRUSH> bg = ColorBrush(lb, dc);
    if (!bg.alive) return 1;
    RECT rc;
    GetClientRect(lb.h, &rc);
    FillRect(dc, &rc, bg.value);
    return 1;
}

// ---------------------------------------------------------------- sizes
void MeasureFont(ListBox& lb) {
    const TEXTMETRICW tm = tavctl::WindowFontMetrics(lb.h, lb.font);
    lb.aveChar = std::max<int>(1, tm.tmAveCharWidth);
    // An owner-drawn list keeps the height its owner gave; the new font changes only the average
    // character width.
    if (!OwnerDraw(lb)) lb.itemHeight = std::max<int>(1, tm.tmHeight);
}

// Without LBS_NOINTEGRALHEIGHT the window keeps a whole number of items.
void IntegralHeight(ListBox& lb) {
    if (lb.sizing || lb.combo || Variable(lb) || (Style(lb) & LBS_NOINTEGRALHEIGHT)) return;
    // A client height of 100 with items of 16 leaves a rest of 4, so the window shrinks by 4 and
    // the client shows six whole items. The rest is taken from the outer height, which leaves the
    // borders as they are. A client of one item or less is left alone.
    int ch = ClientHeight(lb), rest = ch % lb.itemHeight;
    if (rest == 0 || ch <= lb.itemHeight) return;
    RECT wr;
    GetWindowRect(lb.h, &wr);
    lb.sizing = true;
    SetWindowPos(lb.h, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - rest,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    lb.sizing = false;
}

// Turns dialog units, quarters of the average character width, into pixels: with aveChar 6, 40
// units are 60 pixels. A single value is a distance that TabbedTextOutW repeats, so it is kept at
// 1 or more; several values are separate positions.
void SetTabStops(ListBox& lb, int n, const INT* dlu) {
    lb.tabs.clear();
    if (n == 1 && dlu) {
        lb.tabs.push_back(std::max(1, dlu[0] * lb.aveChar / 4));
    } else if (n > 1 && dlu) {
        for (int k = 0; k < n; ++k) lb.tabs.push_back(dlu[k] * lb.aveChar / 4);
    } else {
        lb.tabs.push_back(std::max(1, 32 * lb.aveChar / 4));  // every 32 dialog units
    }
}

// ---------------------------------------------------------------- text
int FindString(const ListBox& lb, int start, LPCWSTR s, bool exact) {
    const int n = Count(lb);
    if (n == 0) return LB_ERR;
    // A start outside the list means to search from item 0.
    if (start < -1 || start >= n) start = -1;
    // The style is read once, not per item.
    const bool strings = HasStrings(lb);
    const std::wstring needle = strings && s ? s : L"";
    // Begins after start, wraps round and tests start itself last. With five items and start 3 the
    // order is 4, 0, 1, 2, 3; with -1 it is 0 to 4.
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        // Without strings, s is not a pointer to text but the data value looked for, and exact
        // makes no difference.
        if (!strings) {
            if (lb.items[i].data == (ULONG_PTR)s) return i;
            continue;
        }
        const std::wstring& t = lb.items[i].text;
        // A prefix search compares only as many characters as the needle has, so an item shorter
        // than the needle cannot match.
        if (exact) {
            if (Compare(lb, t, needle) == 0) return i;
        } else if (t.size() >= needle.size() && Compare(lb, t.substr(0, needle.size()), needle) == 0) {
            return i;
        }
    }
    return LB_ERR;
}

[[nodiscard]] bool SearchTyped(ListBox& lb, wchar_t ch) {
    if (Count(lb) == 0 || !HasStrings(lb)) return true;
    const tavctl::TypeAhead::Key key = lb.typeAhead.Add(ch);
    int from = lb.caret >= 0 ? lb.caret : -1;
    // FindString begins after its start, so from looks past the caret's item while from - 1 tests
    // that item first. With the caret on 4, start 3 tries item 4 before item 5. Without a caret
    // both forms begin at item 0.
    int found = FindString(lb, key.next ? from : from - 1, key.text.c_str(), false);
    return found < 0 || KeyTo(lb, found, false, false);
}

// ---------------------------------------------------------------- input
// Space toggles the caret's item of a multiple-selection list (Ctrl+Space
// of an extended one); false when the parent destroyed the list on hearing of it.
[[nodiscard]] bool KeySpace(ListBox& lb, int cur, bool shift, bool ctrl) {
    if (NoSel(lb)) return true;
    if (Multiple(lb) || (Extended(lb) && ctrl)) {
        lb.items[cur].sel = !lb.items[cur].sel;
        lb.anchor = cur;
        lb.caret = cur;
        Redraw(lb);
        return NotifyList(lb, LBN_SELCHANGE).alive;
    }
    // In a single-selection list Space does nothing here; OnListChar takes it as part of the typed
    // search text.
    return !Extended(lb) || KeyTo(lb, cur, shift, false);
}

[[nodiscard]] bool KeyDown(ListBox& lb, WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const int n = Count(lb);
    if (n == 0) return true;
    int cur = lb.caret >= 0 ? lb.caret : 0;
    const bool arrow = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT;
    // With nothing selected yet, the first arrow key selects the caret's item, or item 0, instead
    // of stepping past it.
    if (!MultiSel(lb) && !NoSel(lb) && lb.cursel < 0 && arrow) return KeyTo(lb, cur, false, false);
    // One item less than is visible, so an item of the old page stays in view: with three shown,
    // Page Down moves by two.
    const int page = std::max(1, FullyVisible(lb, lb.top) - 1);
    switch (vk) {
    case VK_UP:
    case VK_LEFT: return KeyTo(lb, cur - 1, shift, ctrl);
    case VK_DOWN:
    case VK_RIGHT: return KeyTo(lb, cur + 1, shift, ctrl);
    case VK_PRIOR: return KeyTo(lb, cur - page, shift, ctrl);
    case VK_NEXT: return KeyTo(lb, cur + page, shift, ctrl);
    case VK_HOME: return KeyTo(lb, 0, shift, ctrl);
    case VK_END: return KeyTo(lb, n - 1, shift, ctrl);
    case VK_SPACE: return KeySpace(lb, cur, shift, ctrl);
    default: return true;
    }
}

// Gives -1 for points above the client too, where ItemAtY alone would return the item before the
// top one.
int HitIndex(const ListBox& lb, POINT p) {
    if (p.x < 0 || p.x >= ClientWidth(lb) || p.y < 0 || p.y >= ClientHeight(lb)) return -1;
    return ItemAtY(lb, p.y);
}

// An item for a drag point: the list scrolls when the point is above or below it.
int DragIndex(ListBox& lb, POINT p) {
    if (Count(lb) == 0) return -1;
    if (p.y < 0) {
        // One item per call, so the pace comes from mouse moves and the drag timer.
        SetTop(lb, lb.top - 1);
        return lb.top;
    }
    if (p.y >= ClientHeight(lb)) {
        // The first item that is not wholly visible: with top 0 and three items shown it is item
        // 3, and bringing it into view moves the top to 1.
        int last = std::min(Count(lb) - 1, lb.top + FullyVisible(lb, lb.top));
        EnsureVisible(lb, last);
        return last;
    }
    int i = ItemAtY(lb, p.y);
    return i < 0 ? Count(lb) - 1 : i;
}

void ButtonDown(ListBox& lb, POINT p, WPARAM keys, bool dbl) {
    // SetFocus sends messages whose handlers may destroy the list and free lb, so the handle is
    // copied first and the copy tested.
    const HWND h = lb.h;
    if (!lb.focused) SetFocus(h);
    if (!IsWindow(h)) return;
    int i = HitIndex(lb, p);
    lb.tracking = true;
    SetCapture(lb.h);
    if (i < 0 || NoSel(lb)) {
        // A list without selection still moves its caret to the clicked item.
        if (i >= 0) SetCaret(lb, i, true);
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    bool changed = false;
    if (Multiple(lb)) {
        lb.items[i].sel = !lb.items[i].sel;
        lb.anchor = i;
        changed = true;
        // A click here toggles one item and starts no drag, so tracking and the capture end at
        // once.
        lb.tracking = false;
        ReleaseCapture();
        Redraw(lb);
    } else if (Extended(lb)) {
        // Copied before the click changes anything, so that a Ctrl drag can give items back the
        // state they had before the press.
        lb.dragBase.assign(lb.items.size(), false);
        for (int k = 0; k < Count(lb); ++k) lb.dragBase[k] = lb.items[k].sel;
        if (shift) {
            if (lb.anchor < 0) lb.anchor = i;
            lb.dragSelect = true;
            changed = SetRange(lb, lb.anchor, i, true, !ctrl);
        } else if (ctrl) {
            lb.items[i].sel = !lb.items[i].sel;
            // A Ctrl drag spreads the state the first item has just received: starting on a
            // selected item, it deselects those it covers.
            lb.dragSelect = lb.items[i].sel;
            lb.anchor = i;
            changed = true;
            Redraw(lb);
        } else {
            lb.dragSelect = true;
            changed = SelectOnly(lb, i);
            lb.anchor = i;
        }
    } else {
        changed = SelectOnly(lb, i);
    }
    SetCaret(lb, i, true);
    // A double click reports LBN_SELCHANGE first if the selection changed, and LBN_DBLCLK only if
    // the list outlived that.
    if (changed && !NotifyList(lb, LBN_SELCHANGE).alive) return;
    if (dbl) (void)NotifyList(lb, LBN_DBLCLK);
}

// Selects toward a drag point; false when the parent destroyed the list on hearing of it.
[[nodiscard]] bool DragTo(ListBox& lb, POINT p, WPARAM keys) {
    if (NoSel(lb) || Multiple(lb)) return true;
    int i = DragIndex(lb, p);
    if (i < 0) return true;
    bool changed;
    if (Extended(lb)) {
        if (keys & MK_CONTROL) {
            // Recomputed from dragBase at each move, so items the drag leaves again get their old
            // state back. With item 4 selected before, anchor 1 and a selecting drag to 4 and back
            // to 2, items 1, 2 and 4 are selected and 3 is not.
            changed = false;
            int a = std::min(lb.anchor, i), b = std::max(lb.anchor, i);
            for (int k = 0; k < Count(lb); ++k) {
                bool want = (k >= a && k <= b) ? lb.dragSelect : (k < (int)lb.dragBase.size() && lb.dragBase[k]);
                if (lb.items[k].sel != want) {
                    lb.items[k].sel = want;
                    changed = true;
                }
            }
            Redraw(lb);
        } else {
            changed = SetRange(lb, lb.anchor, i, true, true);
        }
    } else {
        changed = SelectOnly(lb, i);
    }
    SetCaret(lb, i, true);
    return !changed || NotifyList(lb, LBN_SELCHANGE).alive;
}

// ---------------------------------------------------------------- the list of a combo box
// The drop-down list: the highlight follows the mouse; a release on an item
// chooses it; a press outside closes the list. The list of a simple combo
// box is a child: it selects on a click, not on hovering.
bool Popup(const ListBox& lb) { return !(Style(lb) & WS_CHILD); }

// The item under a client point of the list, -1 outside or below the items.
int ComboItemAt(const ListBox& lb, POINT p, bool* inside) {
    RECT rc;
    GetClientRect(lb.h, &rc);
    *inside = PtInRect(&rc, p) != FALSE;
    // An index of -1 with inside true means the blank area below the items; OnComboListButtonUp
    // treats that differently from a point outside.
    return *inside ? ItemAtY(lb, p.y) : -1;
}

void Highlight(ListBox& lb, int i) {
    // With no item under the mouse the last highlight stays. In a combo box's list cursel is this
    // highlight, and moving it sends no notification.
    if (i < 0 || i == lb.cursel) return;
    lb.cursel = lb.caret = i;
    EnsureVisible(lb, i, true);
    Redraw(lb);
}

void OnComboListMouseMove(ListBox& lb, POINT p) {
    // A child list follows the mouse only while the button is held.
    if (!Popup(lb) && !lb.comboDown) return;
    bool inside;
    Highlight(lb, ComboItemAt(lb, p, &inside));
}

void OnComboListButtonDown(ListBox& lb, POINT p, bool dbl) {
    bool inside;
    const int i = ComboItemAt(lb, p, &inside);
    if (!inside) {
        if (Popup(lb)) (void)tavctl::ComboListDone(lb.combo, lb.h, false);
        return;
    }
    lb.comboDown = true;
    // A child list takes the capture itself, so that it gets the release even if the mouse has
    // left it by then.
    if (!Popup(lb)) SetCapture(lb.h);
    if (i >= 0 && i != lb.cursel) {
        lb.cursel = lb.caret = i;
        Redraw(lb);
    }
    if (!Popup(lb) && dbl && i >= 0) {
        // ComboListDone may destroy the list, so the combo box's handle is copied first, and the
        // double click is passed on only when that call returns true.
        const HWND combo = lb.combo;
        if (tavctl::ComboListDone(combo, lb.h, true)) tavctl::ComboListDblClk(combo);
    }
}

void OnComboListButtonUp(ListBox& lb, POINT p) {
    bool inside;
    const int i = ComboItemAt(lb, p, &inside);
    const bool wasDown = lb.comboDown;
    lb.comboDown = false;
    // A child list reports the highlighted item on release wherever the mouse is. A drop-down list
    // needs the release on an item; outside, it closes without a choice only if the press was
    // inside. A release on the blank area below the items, or one outside without a press inside,
    // leaves it open.
    if (!Popup(lb)) {
        if (GetCapture() == lb.h) ReleaseCapture();
        if (wasDown) (void)tavctl::ComboListDone(lb.combo, lb.h, true);
    } else if (inside && i >= 0) {
        (void)tavctl::ComboListDone(lb.combo, lb.h, true);
    } else if (wasDown && !inside) {
        (void)tavctl::ComboListDone(lb.combo, lb.h, false);
    }
}

void Scroll(ListBox& lb, WORD code, int pos, bool vert) {
    if (vert) {
        // Paging overlaps by one item, as with the keyboard, but moves by at least one.
        const int page = FullyVisible(lb, lb.top);
        switch (code) {
        case SB_LINEUP: SetTop(lb, lb.top - 1); break;
        case SB_LINEDOWN: SetTop(lb, lb.top + 1); break;
        case SB_PAGEUP: SetTop(lb, lb.top - std::max(1, page - 1)); break;
        case SB_PAGEDOWN: SetTop(lb, lb.top + std::max(1, page - 1)); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: SetTop(lb, pos); break;
        case SB_TOP: SetTop(lb, 0); break;
        // Count lies beyond the last valid top on purpose; SetTop brings it down to MaxTop.
        case SB_BOTTOM: SetTop(lb, Count(lb)); break;
        }
    } else {
        const int w = ClientWidth(lb);
        switch (code) {
        case SB_LINELEFT: SetHPos(lb, lb.hPos - lb.aveChar); break;
        case SB_LINERIGHT: SetHPos(lb, lb.hPos + lb.aveChar); break;
        case SB_PAGELEFT: SetHPos(lb, lb.hPos - w); break;
        case SB_PAGERIGHT: SetHPos(lb, lb.hPos + w); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: SetHPos(lb, pos); break;
        case SB_LEFT: SetHPos(lb, 0); break;
        case SB_RIGHT: SetHPos(lb, lb.hExtent); break;
        }
    }
}

// ---------------------------------------------------------------- window messages
void OnListNcCreate(HWND h, const CREATESTRUCTW* cs) {
    ListBox& lb = tavctl::WindowState<ListBox>(h);
    lb.h = h;
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    // The class name tells the two kinds of list apart. A combo box passes its own window as the
    // creation parameter, and from here on a set lb.combo is what marks its list.
    if (_wcsicmp(cls, TAV_COMBOLBOX_CLASS) == 0 && cs) lb.combo = (HWND)cs->lpCreateParams;
}

LRESULT OnListCreate(ListBox& lb) {
    if (Style(lb) & LBS_NOREDRAW) lb.noRedraw = true;
    lb.vbar = (Style(lb) & WS_VSCROLL) != 0;
    lb.hbar = (Style(lb) & WS_HSCROLL) != 0;
    // The order matters: Measure offers itemHeight as the default, SetTabStops needs aveChar, and
    // IntegralHeight and UpdateScroll need the final item height.
    MeasureFont(lb);
    if (Style(lb) & LBS_OWNERDRAWFIXED) {
        tavctl::Asked<int> height = Measure(lb, 0, 0);
        // Returning -1 from WM_CREATE makes the creation fail. A variable list is not asked here;
        // Insert measures its items one by one.
        if (!height.alive) return -1;
        lb.itemHeight = height.value;
    }
    SetTabStops(lb, 0, nullptr);
    IntegralHeight(lb);
    UpdateScroll(lb);
    return 0;
}

// The owner hears of every item going.
void OnListDestroy(ListBox& lb) {
    // Runs during WM_DESTROY, while the window can still send messages to its owner; the state
    // itself lasts until WM_NCDESTROY.
    for (int i = 0; i < Count(lb); ++i)
        if (!SendDelete(lb, i)) return;
    lb.items.clear();
}

void OnListSize(ListBox& lb) {
    if (!lb.inScroll) IntegralHeight(lb);
    // A taller window shows more items, so the old top may now lie below MaxTop's limit.
    lb.top = std::clamp(lb.top, 0, MaxTop(lb));
    UpdateScroll(lb);
    Redraw(lb);
}

void OnListSetFont(ListBox& lb, HFONT font, bool redraw) {
    lb.font = font;
    MeasureFont(lb);
    IntegralHeight(lb);
    if (redraw) Redraw(lb);
}

void OnListSetRedraw(ListBox& lb, bool on) {
    lb.noRedraw = !on;
    if (on) Redraw(lb);
}

void OnListFocus(ListBox& lb, bool gained) {
    // The state is updated first and the parent told last, because its handler may destroy the
    // list.
    lb.focused = gained;
    Redraw(lb);
    (void)NotifyList(lb, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void OnListButtonDown(ListBox& lb, POINT pt, WPARAM keys, bool dbl) {
    if (lb.combo)
        OnComboListButtonDown(lb, pt, dbl);
    else
        ButtonDown(lb, pt, keys, dbl);
}

void OnListMouseMove(ListBox& lb, POINT pt, WPARAM keys) {
    if (lb.combo) {
        OnComboListMouseMove(lb, pt);
        return;
    }
    if (!lb.tracking) return;
    lb.dragAt = pt;
    lb.dragKeys = keys;
    // When DragTo returns false, lb is gone and must not be used for the timer.
    if (!DragTo(lb, pt, keys)) return;
    // Only points above or below the client need the timer; leaving the list sideways scrolls
    // nothing.
    if (pt.y < 0 || pt.y >= ClientHeight(lb))
        SetTimer(lb.h, kDragTimer, kDragTimerMs, nullptr);
    else
        KillTimer(lb.h, kDragTimer);
}

void OnListButtonUp(ListBox& lb, POINT pt) {
    if (lb.combo) {
        OnComboListButtonUp(lb, pt);
        return;
    }
    if (!lb.tracking) return;
    lb.tracking = false;
    KillTimer(lb.h, kDragTimer);
    if (GetCapture() == lb.h) ReleaseCapture();
}

// The drag scrolls on while the mouse is held above or below the list.
bool OnListTimer(ListBox& lb, UINT_PTR id) {
    if (id != kDragTimer) return false;
    // Ends the timer if the drag is over or the mouse is back between top and bottom; otherwise
    // the last point is replayed as if the mouse had moved.
    if (!lb.tracking || (lb.dragAt.y >= 0 && lb.dragAt.y < ClientHeight(lb)))
        KillTimer(lb.h, kDragTimer);
    else
        (void)DragTo(lb, lb.dragAt, lb.dragKeys);
    return true;
}

void OnListCancelMode(ListBox& lb) {
    if (lb.combo && Popup(lb)) {
        (void)tavctl::ComboListDone(lb.combo, lb.h, false);
    } else if (lb.tracking) {
        lb.tracking = false;
        if (GetCapture() == lb.h) ReleaseCapture();
    }
}

void OnListCaptureChanged(ListBox& lb, HWND gainer) {
    // The capture is already lost, so this ends the drag without releasing it. A combo box's list
    // is closed without a choice when anything other than itself gains the capture.
    lb.tracking = false;
    KillTimer(lb.h, kDragTimer);
    if (lb.combo && gainer != lb.h) (void)tavctl::ComboListDone(lb.combo, lb.h, false);
}

void OnListWheel(ListBox& lb, int delta) {
    if (int lines = lb.wheel.Lines(delta, FullyVisible(lb, lb.top))) SetTop(lb, lb.top + lines);
}

// With LBS_WANTKEYBOARDINPUT the parent may handle the key (WM_VKEYTOITEM):
// -2 handled, -1 the list goes on, an index moves the caret there.
void OnListKeyDown(ListBox& lb, WPARAM vk) {
    if ((Style(lb) & LBS_WANTKEYBOARDINPUT) && !lb.combo) {
        tavctl::Sent asked =
            tavctl::SendToParent(lb.h, WM_VKEYTOITEM, MAKEWPARAM(vk, (WORD)lb.caret), (LPARAM)lb.h);
        // Without a parent nobody can answer, so the list handles the key itself. An index beyond
        // the end is held to the last item by KeyTo.
        LRESULT r = GetParent(lb.h) ? asked.result : -1;
        if (!asked.alive || r == -2) return;
        if (r >= 0) {
            (void)KeyTo(lb, (int)r, false, false);
            return;
        }
    }
    (void)KeyDown(lb, vk);
}

// Lists without strings ask the parent (WM_CHARTOITEM); the others search.
void OnListChar(ListBox& lb, wchar_t ch) {
    // Drops control characters, and Space where it is no search text: in multiple-selection lists
    // WM_KEYDOWN has dealt with it.
    if (ch < 0x20 || (ch == L' ' && (MultiSel(lb) || !HasStrings(lb)))) return;
    if (!HasStrings(lb)) {
        if (!(Style(lb) & LBS_WANTKEYBOARDINPUT)) return;
        tavctl::Sent asked =
            tavctl::SendToParent(lb.h, WM_CHARTOITEM, MAKEWPARAM(ch, (WORD)lb.caret), (LPARAM)lb.h);
        // Without strings there is nothing to search, so a negative answer simply ends the matter.
        if (GetParent(lb.h) && asked.alive && asked.result >= 0) (void)KeyTo(lb, (int)asked.result, false, false);
        return;
    }
    (void)SearchTyped(lb, ch);
}

// ---------------------------------------------------------------- items (LB_ messages)
bool ValidIndex(const ListBox& lb, int i) { return i >= 0 && i < Count(lb); }

LRESULT OnInitStorage(ListBox& lb, size_t more) {
    lb.items.reserve(lb.items.size() + more);
    // The number of items there is now room for, not the number in the list.
    return (LRESULT)lb.items.capacity();
}

LRESULT OnGetTextLen(const ListBox& lb, int i) {
    if (!ValidIndex(lb, i)) return LB_ERR;
    // Counts characters without the final zero, so a buffer for LB_GETTEXT needs one more. Without
    // strings it is the byte size of a data value.
    return HasStrings(lb) ? (LRESULT)lb.items[i].text.size() : (LRESULT)sizeof(ULONG_PTR);
}

// The text of item i, or the data of a list without strings.
LRESULT OnGetText(const ListBox& lb, int i, void* out) {
    if (!ValidIndex(lb, i) || !out) return LB_ERR;
    if (!HasStrings(lb)) {
        *(ULONG_PTR*)out = lb.items[i].data;
        return sizeof(ULONG_PTR);
    }
    const std::wstring& t = lb.items[i].text;
    // The list does not know the buffer's size: the caller must provide text length + 1
    // characters.
    std::copy(t.begin(), t.end(), (wchar_t*)out);
    ((wchar_t*)out)[t.size()] = 0;
    return (LRESULT)t.size();
}

LRESULT OnGetItemData(const ListBox& lb, int i) {
    return ValidIndex(lb, i) ? (LRESULT)lb.items[i].data : LB_ERR;
}

LRESULT OnSetItemData(ListBox& lb, int i, ULONG_PTR data) {
    if (!ValidIndex(lb, i)) return LB_ERR;
    lb.items[i].data = data;
    return TRUE;
}

// ---------------------------------------------------------------- selection (LB_ messages)
LRESULT OnSetCurSel(ListBox& lb, int i) {
    if (MultiSel(lb)) return LB_ERR;
    // An index outside the list clears the selection, as -1 does. The result is then LB_ERR
    // although the selection was cleared. Selecting by message sends no LBN_SELCHANGE.
    if (i < -1 || i >= Count(lb)) i = -1;
    if (lb.cursel != i) {
        lb.cursel = i;
        Redraw(lb);
    }
    if (i >= 0) {
        lb.caret = lb.anchor = i;
        EnsureVisible(lb, i);
    }
    return i < 0 ? LB_ERR : i;
}

LRESULT OnGetCurSel(const ListBox& lb) {
    // A multiple-selection list answers with its caret item, whether or not that is selected.
    if (MultiSel(lb)) return Count(lb) == 0 ? LB_ERR : std::max(0, lb.caret);
    return lb.cursel < 0 ? LB_ERR : lb.cursel;
}

// Selects (or deselects) item i of a multiple-selection list, every item for -1.
LRESULT OnSetSel(ListBox& lb, bool on, int i) {
    if (!MultiSel(lb)) return LB_ERR;
    if (i < -1 || i >= Count(lb)) return LB_ERR;
    if (i == -1) {
        // Changing every item leaves the caret, the anchor and the scroll position alone.
        for (auto& it : lb.items) it.sel = on;
    } else {
        lb.items[i].sel = on;
        lb.caret = i;
        lb.anchor = i;
        EnsureVisible(lb, i, true);
    }
    Redraw(lb);
    return 0;
}

LRESULT OnGetSel(const ListBox& lb, int i) {
    if (!ValidIndex(lb, i)) return LB_ERR;
    return IsSel(lb, i) ? 1 : 0;
}

LRESULT OnGetSelCount(const ListBox& lb) {
    if (!MultiSel(lb)) return LB_ERR;
    return std::count_if(lb.items.begin(), lb.items.end(), [](const ListItem& it) { return it.sel; });
}

LRESULT OnGetSelItems(const ListBox& lb, int max, int* out) {
    if (!MultiSel(lb)) return LB_ERR;
    int got = 0;
    // Stops when the caller's array is full; without an array the result is 0.
    for (int i = 0; i < Count(lb) && got < max && out; ++i)
        if (lb.items[i].sel) out[got++] = i;
    return got;
}

// Items a to b (either way round) of a multiple-selection list.
LRESULT OnSelItemRange(ListBox& lb, int a, int b, bool on) {
    if (!MultiSel(lb)) return LB_ERR;
    if (a > b) std::swap(a, b);
    // Clipped to the list: -3 to 99 in a list of ten becomes 0 to 9, and in an empty list the loop
    // does not run.
    a = std::max(a, 0);
    b = std::min(b, Count(lb) - 1);
    for (int i = a; i <= b; ++i) lb.items[i].sel = on;
    Redraw(lb);
    return 0;
}

LRESULT OnSetAnchorIndex(ListBox& lb, int i) {
    if (i < -1 || i >= Count(lb)) return LB_ERR;
    lb.anchor = i;
    return 0;
}

LRESULT OnSetCaretIndex(ListBox& lb, int i, bool partialOk) {
    if (!ValidIndex(lb, i)) return LB_ERR;
    SetCaret(lb, i, partialOk);
    return 0;
}

LRESULT OnGetCaretIndex(const ListBox& lb) {
    // In a single-selection list the selected item takes precedence over the caret.
    if (!MultiSel(lb) && lb.cursel >= 0) return lb.cursel;
    return Count(lb) == 0 ? 0 : std::max(0, lb.caret);
}

LRESULT OnSelectString(ListBox& lb, int start, LPCWSTR text) {
    int i = FindString(lb, start, text, false);
    if (i < 0) return LB_ERR;
    if (!MultiSel(lb)) return OnSetCurSel(lb, i);
    // In a multiple-selection list the match gets only the caret and is not selected.
    SetCaret(lb, i);
    return i;
}

// ---------------------------------------------------------------- geometry (LB_ messages)
LRESULT OnSetTopIndex(ListBox& lb, int i) {
    // An index may be valid and still not become the top: with ten items and room for three, 9 is
    // accepted but SetTop stops at 7.
    if (i < 0 || (i >= Count(lb) && Count(lb) > 0)) return LB_ERR;
    SetTop(lb, i);
    return 0;
}

// The height of item i of a variable list, of every item otherwise.
LRESULT OnSetItemHeight(ListBox& lb, int i, int height) {
    if (height <= 0 || height > 255) return LB_ERR;
    if (Variable(lb)) {
        if (!ValidIndex(lb, i)) return LB_ERR;
        lb.items[i].height = height;
    } else {
        lb.itemHeight = height;
    }
    lb.top = std::clamp(lb.top, 0, MaxTop(lb));
    UpdateScroll(lb);
    Redraw(lb);
    return 0;
}

LRESULT OnGetItemHeight(const ListBox& lb, int i) {
    if (!Variable(lb)) return lb.itemHeight;
    // An empty variable list answers with the common height instead of an error.
    if (!ValidIndex(lb, i)) return Count(lb) == 0 ? lb.itemHeight : LB_ERR;
    return lb.items[i].height;
}

LRESULT OnGetItemRect(const ListBox& lb, int i, RECT* out) {
    // Item 0 of an empty list is allowed and gives the place where the first item would appear.
    if (!out || (!ValidIndex(lb, i) && !(i == 0 && Count(lb) == 0))) return LB_ERR;
    *out = ItemRect(lb, i);
    return 1;
}

// The nearest item in the low word; the high word says the point lies outside the client area.
LRESULT OnItemFromPoint(const ListBox& lb, POINT pt) {
    if (Count(lb) == 0) return MAKELONG(0, 1);
    bool outside = pt.x < 0 || pt.x >= ClientWidth(lb) || pt.y < 0;
    int i = ItemAtY(lb, pt.y);
    // ItemAtY would give the item before the top one; the nearest visible item is the top one.
    if (pt.y < 0) i = lb.top;
    if (i < 0) {
        // Below the last item the answer is that item, marked as outside even though the point may
        // lie in the client's blank area.
        i = Count(lb) - 1;
        outside = true;
    }
    return MAKELONG(i, outside ? 1 : 0);
}

void OnSetHorizontalExtent(ListBox& lb, int extent) {
    lb.hExtent = extent;
    // A smaller extent may pull the offset back. SetHPos updates the bar only when the offset
    // changes, so UpdateScroll follows to set the new range.
    SetHPos(lb, lb.hPos);
    UpdateScroll(lb);
    Redraw(lb);
}

LRESULT OnSetTabStops(ListBox& lb, int n, const INT* stops) {
    SetTabStops(lb, n, stops);
    Redraw(lb);
    return TRUE;
}

LRESULT OnSetLocale(ListBox& lb, LCID locale) {
    LCID old = lb.locale;
    // Used by comparisons from now on; the items already in the list keep their order.
    lb.locale = locale;
    return (LRESULT)old;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCCREATE) {
        OnListNcCreate(h, (const CREATESTRUCTW*)l);
        return DefWindowProcW(h, msg, w, l);
    }
    ListBox* p = FindListBox(h);
    // Messages can arrive before WM_NCCREATE has set up the state or after WM_NCDESTROY has freed
    // it; these get the default handling.
    if (!p) return DefWindowProcW(h, msg, w, l);
    ListBox& lb = *p;
    switch (msg) {
    case WM_NCDESTROY:
        // From here on lb refers to freed state; only the handle may be used.
        tavctl::FreeWindowState<ListBox>(h);
        return DefWindowProcW(h, msg, w, l);
    case WM_CREATE: return OnListCreate(lb);
    case WM_DESTROY: OnListDestroy(lb); return 0;
    case WM_SIZE: OnListSize(lb); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT: OnListSetFont(lb, (HFONT)w, LOWORD(l) != 0); return 0;
    case WM_GETFONT: return (LRESULT)lb.font;
    case WM_SETREDRAW: OnListSetRedraw(lb, w != 0); return 0;
    case WM_ENABLE: Redraw(lb); return 0;
    case WM_ERASEBKGND: return OnListErase(lb, (HDC)w);
    case WM_PAINT: return tavctl::PaintWindow(h, PaintList);
    // Passes the default background, so here an owner-drawn list also fills its ground in the
    // painting itself.
    case WM_PRINTCLIENT: Paint(lb, (HDC)w); return 0;
    case WM_SETFOCUS: OnListFocus(lb, true); return 0;
    case WM_KILLFOCUS: OnListFocus(lb, false); return 0;
    // A click in a combo box's list must not activate the list window.
    case WM_MOUSEACTIVATE: return lb.combo ? MA_NOACTIVATE : tavctl::DefControlProc(h, msg, w, l);
    case WM_LBUTTONDOWN: OnListButtonDown(lb, tavctl::PointOf(l), w, false); return 0;
    case WM_LBUTTONDBLCLK: OnListButtonDown(lb, tavctl::PointOf(l), w, true); return 0;
    case WM_MOUSEMOVE: OnListMouseMove(lb, tavctl::PointOf(l), w); return 0;
    case WM_LBUTTONUP: OnListButtonUp(lb, tavctl::PointOf(l)); return 0;
    case WM_TIMER: return OnListTimer(lb, (UINT_PTR)w) ? 0 : tavctl::DefControlProc(h, msg, w, l);
    case WM_CANCELMODE: OnListCancelMode(lb); return 0;
    case WM_CAPTURECHANGED: OnListCaptureChanged(lb, (HWND)l); return 0;
    case WM_MOUSEWHEEL: OnListWheel(lb, GET_WHEEL_DELTA_WPARAM(w)); return 0;
    case WM_VSCROLL: Scroll(lb, LOWORD(w), HIWORD(w), true); return 0;
    case WM_HSCROLL: Scroll(lb, LOWORD(w), HIWORD(w), false); return 0;
    case WM_KEYDOWN: OnListKeyDown(lb, w); return 0;
    case WM_CHAR: OnListChar(lb, (wchar_t)w); return 0;

    // LBS_SORT applies to added strings only; LB_INSERTSTRING puts the item where the caller says,
    // even in a sorted list.
    case LB_ADDSTRING: return Insert(lb, -1, l, (Style(lb) & LBS_SORT) != 0);
    case LB_INSERTSTRING: return Insert(lb, (int)(INT_PTR)w, l, false);
    case LB_DELETESTRING: return Delete(lb, (int)(INT_PTR)w);
    case LB_RESETCONTENT: Reset(lb); return 0;
    case LB_GETCOUNT: return Count(lb);
    case LB_INITSTORAGE: return OnInitStorage(lb, (size_t)w);
    case LB_GETTEXTLEN: return OnGetTextLen(lb, (int)(INT_PTR)w);
    case LB_GETTEXT: return OnGetText(lb, (int)(INT_PTR)w, (void*)l);
    case LB_GETITEMDATA: return OnGetItemData(lb, (int)(INT_PTR)w);
    case LB_SETITEMDATA: return OnSetItemData(lb, (int)(INT_PTR)w, (ULONG_PTR)l);
    case LB_SETCURSEL: return OnSetCurSel(lb, (int)(INT_PTR)w);
    case LB_GETCURSEL: return OnGetCurSel(lb);
    case LB_SETSEL: return OnSetSel(lb, w != 0, (int)(INT_PTR)l);
    case LB_GETSEL: return OnGetSel(lb, (int)(INT_PTR)w);
    case LB_GETSELCOUNT: return OnGetSelCount(lb);
    case LB_GETSELITEMS: return OnGetSelItems(lb, (int)w, (int*)l);
    case LB_SELITEMRANGE: return OnSelItemRange(lb, LOWORD(l), HIWORD(l), w != 0);
    // The order of the two indexes carries the choice: 2 and 5 select items 2 to 5, while 5 and 2
    // deselect them.
    case LB_SELITEMRANGEEX: return OnSelItemRange(lb, (int)(INT_PTR)w, (int)(INT_PTR)l, (int)(INT_PTR)w <= (int)(INT_PTR)l);
    case LB_SETANCHORINDEX: return OnSetAnchorIndex(lb, (int)(INT_PTR)w);
    case LB_GETANCHORINDEX: return lb.anchor;
    case LB_SETCARETINDEX: return OnSetCaretIndex(lb, (int)(INT_PTR)w, l != 0);
    case LB_GETCARETINDEX: return OnGetCaretIndex(lb);
    case LB_SETTOPINDEX: return OnSetTopIndex(lb, (int)(INT_PTR)w);
    case LB_GETTOPINDEX: return lb.top;
    case LB_SETITEMHEIGHT: return OnSetItemHeight(lb, (int)(INT_PTR)w, LOWORD(l));
    case LB_GETITEMHEIGHT: return OnGetItemHeight(lb, (int)(INT_PTR)w);
    case LB_GETITEMRECT: return OnGetItemRect(lb, (int)(INT_PTR)w, (RECT*)l);
    case LB_ITEMFROMPOINT: return OnItemFromPoint(lb, tavctl::PointOf(l));
    case LB_FINDSTRING: return FindString(lb, (int)(INT_PTR)w, (LPCWSTR)l, false);
    case LB_FINDSTRINGEXACT: return FindString(lb, (int)(INT_PTR)w, (LPCWSTR)l, true);
    case LB_SELECTSTRING: return OnSelectString(lb, (int)(INT_PTR)w, (LPCWSTR)l);
    case LB_SETHORIZONTALEXTENT: OnSetHorizontalExtent(lb, (int)w); return 0;
    case LB_GETHORIZONTALEXTENT: return lb.hExtent;
    case LB_SETTABSTOPS: return OnSetTabStops(lb, (int)w, (const INT*)l);
    case LB_SETLOCALE: return OnSetLocale(lb, (LCID)w);
    case LB_GETLOCALE: return (LRESULT)lb.locale;
    case LB_GETLISTBOXINFO: return FullyVisible(lb, lb.top);
    case LB_SETCOUNT:
    case LB_DIR:
    case LB_ADDFILE: return LB_ERR;
    case LB_SETCOLUMNWIDTH: return 0;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

BOOL RegisterOne(LPCWSTR name, UINT style) {
    return tavctl::RegisterControlClass(name, ListBoxProc, IDC_ARROW, style);
}

}  // namespace
}  // namespace tavlistbox

namespace tavctl {

BOOL RegisterListBox() {
    // CS_DBLCLKS is what makes windows of these classes receive WM_LBUTTONDBLCLK. CS_SAVEBITS on
    // the second suits a list that covers other windows only briefly. Both registrations are tried
    // even if the first fails.
    BOOL a = tavlistbox::RegisterOne(WC_LISTBOXW, CS_DBLCLKS);
    BOOL b = tavlistbox::RegisterOne(TAV_COMBOLBOX_CLASS, CS_DBLCLKS | CS_SAVEBITS);
    return a && b;
}

}  // namespace tavctl
