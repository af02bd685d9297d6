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


namespace {

// Scrolls the list while a drag holds the mouse above or below it.
constexpr UINT_PTR kDragTimer = 0x4C42;
constexpr UINT kDragTimerMs = 50;

struct ListItem {
    std::wstring text;
    ULONG_PTR data = 0;
    bool sel = false;
    int height = 0;  // LBS_OWNERDRAWVARIABLE only
};

struct ListBox {
    HWND h = nullptr;
    HWND combo = nullptr;  // the combo box of a "ComboLBox"
    std::vector<ListItem> items;
    int cursel = -1;  // single selection
    int caret = -1;
    int anchor = -1;
    int top = 0;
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
    std::vector<bool> dragBase; // selection before a Ctrl drag
    POINT dragAt{0, 0};         // last drag point and keys, for the scroll timer
    WPARAM dragKeys = 0;
    bool comboDown = false;     // button pressed inside the dropped list
    bool noRedraw = false;
    bool sizing = false;
    bool vbar = false;  // created with WS_VSCROLL / WS_HSCROLL (the bits go while a bar is hidden)
    bool hbar = false;
    bool inScroll = false;
    tavctl::TypeAhead typeAhead;
    tavctl::WheelScroll wheel;
};

ListBox* FindListBox(HWND h) { return tavctl::FindWindowState<ListBox>(h); }

LONG Style(const ListBox& lb) { return GetWindowLongW(lb.h, GWL_STYLE); }
bool OwnerDraw(const ListBox& lb) { return (Style(lb) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(const ListBox& lb) { return (Style(lb) & LBS_OWNERDRAWVARIABLE) != 0; }
bool HasStrings(const ListBox& lb) { return !OwnerDraw(lb) || (Style(lb) & LBS_HASSTRINGS); }
bool NoSel(const ListBox& lb) { return (Style(lb) & LBS_NOSEL) != 0; }
bool Multiple(const ListBox& lb) {
    return !lb.combo && (Style(lb) & LBS_MULTIPLESEL) && !(Style(lb) & LBS_EXTENDEDSEL);
}
bool Extended(const ListBox& lb) { return !lb.combo && (Style(lb) & LBS_EXTENDEDSEL); }
bool MultiSel(const ListBox& lb) { return Multiple(lb) || Extended(lb); }
int Count(const ListBox& lb) { return (int)lb.items.size(); }

// Where owner-draw requests go and what they say the control is.
struct Owner {
    HWND to;
    UINT type;
    UINT id;
    HWND item;
};
Owner OwnerOf(const ListBox& lb) {
    if (lb.combo) return Owner{GetParent(lb.combo), ODT_COMBOBOX, (UINT)GetDlgCtrlID(lb.combo), lb.combo};
    return Owner{GetParent(lb.h), ODT_LISTBOX, (UINT)GetDlgCtrlID(lb.h), lb.h};
}

// WM_COMMAND to the parent (a combo box's list tells its combo box
// directly and sends none).
tavctl::Sent NotifyList(const ListBox& lb, WORD code) {
    if (lb.combo) return {};
    if ((code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL) && !(Style(lb) & LBS_NOTIFY)) return {};
    return tavctl::NotifyCommand(lb.h, code);
}

void Redraw(ListBox& lb) {
    if (!lb.noRedraw) InvalidateRect(lb.h, nullptr, TRUE);
}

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
    if (!Variable(lb)) return (i - lb.top) * lb.itemHeight;
    int y = 0;
    if (i >= lb.top)
        for (int k = lb.top; k < i; ++k) y += ItemH(lb, k);
    else
        for (int k = i; k < lb.top; ++k) y -= ItemH(lb, k);
    return y;
}

RECT ItemRect(const ListBox& lb, int i) {
    int y = ItemY(lb, i);
    int w = std::max(ClientWidth(lb), lb.hExtent);
    return RECT{-lb.hPos, y, w - lb.hPos, y + ItemH(lb, i)};
}

// Items from `from` that fit wholly in the client height (at least one).
int FullyVisible(const ListBox& lb, int from) {
    int ch = ClientHeight(lb), n = 0, y = 0;
    for (int i = from; i < Count(lb); ++i) {
        y += ItemH(lb, i);
        if (y > ch) break;
        ++n;
    }
    if (!Variable(lb) && from >= Count(lb)) n = ch / std::max(1, lb.itemHeight);
    return std::max(1, n);
}

// The highest top index that still fills the client area.
int MaxTop(const ListBox& lb) {
    int ch = ClientHeight(lb), y = 0, t = Count(lb);
    while (t > 0 && y + ItemH(lb, t - 1) <= ch) y += ItemH(lb, --t);
    return std::min(t, std::max(0, Count(lb) - 1));
}

// The item under a client y, or -1 below the last item.
int ItemAtY(const ListBox& lb, int y) {
    if (Count(lb) == 0) return -1;
    if (y < 0) return std::max(0, lb.top - 1);
    int acc = 0;
    for (int i = lb.top; i < Count(lb); ++i) {
        acc += ItemH(lb, i);
        if (y < acc) return i;
    }
    return -1;
}

// The window's scroll bars show the top index and the horizontal offset.
void UpdateScroll(ListBox& lb) {
    if (lb.inScroll || (!lb.vbar && !lb.hbar)) return;
    lb.inScroll = true;
    // A bar that comes or goes changes the client area: a second pass settles it.
    for (int pass = 0; pass < 2; ++pass) {
        const UINT keep = (Style(lb) & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
        if (lb.vbar) {
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, 0, 0, 0, 0};
            si.nMax = std::max(0, Count(lb) - 1);
            si.nPage = (UINT)std::min(FullyVisible(lb, lb.top), Count(lb));
            si.nPos = lb.top;
            SetScrollInfo(lb.h, SB_VERT, &si, !lb.noRedraw);
        }
        if (lb.hbar) {
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, 0, 0, 0, 0};
            si.nMax = std::max(0, lb.hExtent - 1);
            si.nPage = (UINT)ClientWidth(lb);
            si.nPos = lb.hPos;
            SetScrollInfo(lb.h, SB_HORZ, &si, !lb.noRedraw);
        }
    }
    lb.inScroll = false;
}

void SetTop(ListBox& lb, int t) {
    t = std::clamp(t, 0, MaxTop(lb));
    if (t == lb.top) return;
    lb.top = t;
    UpdateScroll(lb);
    Redraw(lb);
}

void SetHPos(ListBox& lb, int x) {
    x = std::clamp(x, 0, std::max(0, lb.hExtent - ClientWidth(lb)));
    if (x == lb.hPos) return;
    lb.hPos = x;
    UpdateScroll(lb);
    Redraw(lb);
}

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
    return CompareStringW(lb.locale, NORM_IGNORECASE, a.c_str(), (int)a.size(), b.c_str(), (int)b.size()) - 2;
}

// Where a new item goes in a sorted list: after the items that do not sort after it.
int SortedPos(ListBox& lb, const ListItem& it) {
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
            cis.itemID2 = (UINT)-1;
            cis.itemData2 = it.data;
            cis.dwLocaleId = lb.locale;
            c = o.to ? (int)SendMessageW(o.to, WM_COMPAREITEM, o.id, (LPARAM)&cis) : 0;
        }
        if (c <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int Measure(ListBox& lb, int index, ULONG_PTR data) {
    const Owner o = OwnerOf(lb);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = o.type;
    mis.CtlID = o.id;
    mis.itemID = (UINT)index;
    mis.itemWidth = (UINT)ClientWidth(lb);
    mis.itemHeight = (UINT)lb.itemHeight;
    mis.itemData = data;
    if (o.to) SendMessageW(o.to, WM_MEASUREITEM, o.id, (LPARAM)&mis);
    return (int)std::clamp<UINT>(mis.itemHeight, 1, 255);
}

LRESULT Insert(ListBox& lb, int index, LPARAM l, bool sort) {
    ListItem it;
    if (HasStrings(lb))
        it.text = l ? (const wchar_t*)l : L"";
    else
        it.data = (ULONG_PTR)l;
    if (sort)
        index = SortedPos(lb, it);
    else if (index < 0)
        index = Count(lb);
    else if (index > Count(lb))
        return LB_ERR;
    it.height = lb.itemHeight;
    lb.items.insert(lb.items.begin() + index, std::move(it));
    if (lb.cursel >= index) ++lb.cursel;
    if (lb.caret >= index) ++lb.caret;
    if (lb.anchor >= index) ++lb.anchor;
    if (Variable(lb)) lb.items[index].height = Measure(lb, index, (ULONG_PTR)l);
    UpdateScroll(lb);
    Redraw(lb);
    return index;
}

void SendDelete(ListBox& lb, int i) {
    if (!OwnerDraw(lb) && lb.items[i].data == 0) return;
    const Owner o = OwnerOf(lb);
    DELETEITEMSTRUCT dis{};
    dis.CtlType = o.type;
    dis.CtlID = o.id;
    dis.itemID = (UINT)i;
    dis.hwndItem = o.item;
    dis.itemData = lb.items[i].data;
    if (o.to) SendMessageW(o.to, WM_DELETEITEM, o.id, (LPARAM)&dis);
}

LRESULT Delete(ListBox& lb, int i) {
    if (i < 0 || i >= Count(lb)) return LB_ERR;
    const HWND h = lb.h;
    SendDelete(lb, i);
    // The owner may have destroyed the list or changed it meanwhile.
    if (!IsWindow(h) || i >= Count(lb)) return LB_ERR;
    lb.items.erase(lb.items.begin() + i);
    auto shift = [&](int& v) {
        if (v == i)
            v = -1;
        else if (v > i)
            --v;
    };
    shift(lb.cursel);
    if (lb.caret > i || (lb.caret == i && lb.caret >= Count(lb))) --lb.caret;
    shift(lb.anchor);
    lb.top = std::clamp(lb.top, 0, MaxTop(lb));
    UpdateScroll(lb);
    Redraw(lb);
    return Count(lb);
}

void Reset(ListBox& lb) {
    const HWND h = lb.h;
    for (int i = 0; i < Count(lb); ++i) {
        SendDelete(lb, i);
        if (!IsWindow(h)) return;
    }
    lb.items.clear();
    lb.cursel = lb.caret = lb.anchor = -1;
    lb.top = 0;
    UpdateScroll(lb);
    Redraw(lb);
}

// ---------------------------------------------------------------- selection
// Changes of the user's making; the results say whether anything changed.
bool SelectOnly(ListBox& lb, int i) {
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
    EnsureVisible(lb, i, partialOk);
}

// Moves the caret to i as a key without (or with) Shift and Ctrl does.
void KeyTo(ListBox& lb, int i, bool shift, bool ctrl) {
    if (Count(lb) == 0) return;
    i = std::clamp(i, 0, Count(lb) - 1);
    if (NoSel(lb)) {
        SetCaret(lb, i);
        return;
    }
    bool changed = false;
    if (Multiple(lb)) {
        SetCaret(lb, i);
        return;
    }
    if (Extended(lb)) {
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
    if (changed) (void)NotifyList(lb, LBN_SELCHANGE);
}

// ---------------------------------------------------------------- painting
HBRUSH ColorBrush(const ListBox& lb, HDC dc) {
    const Owner o = OwnerOf(lb);
    HBRUSH b = nullptr;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    if (o.to) b = (HBRUSH)SendMessageW(o.to, WM_CTLCOLORLISTBOX, (WPARAM)dc, (LPARAM)lb.h);
    if (!b) b = GetSysColorBrush(COLOR_WINDOW);
    if (!IsWindowEnabled(lb.combo ? lb.combo : lb.h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return b;
}

void PaintItem(ListBox& lb, HDC dc, int i, const RECT& r, HBRUSH bg) {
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
        if (o.to) {
            int saved = SaveDC(dc);
            SendMessageW(o.to, WM_DRAWITEM, o.id, (LPARAM)&dis);
            RestoreDC(dc, saved);
        }
        return;
    }
    COLORREF oldText = GetTextColor(dc);
    if (sel && enabled) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(dc, &r, bg);
    }
    const std::wstring& t = lb.items[i].text;
    SetBkMode(dc, TRANSPARENT);
    if (Style(lb) & LBS_USETABSTOPS)
        TabbedTextOutW(dc, r.left + 2, r.top, t.c_str(), (int)t.size(), (int)lb.tabs.size(),
                       lb.tabs.empty() ? nullptr : lb.tabs.data(), r.left + 2);
    else
        TextOutW(dc, r.left + 2, r.top, t.c_str(), (int)t.size());
    SetTextColor(dc, oldText);
    if (focus) {
        RECT f{0, r.top, ClientWidth(lb), r.bottom};
        DrawFocusRect(dc, &f);
    }
}

void Paint(ListBox& lb, HDC dc) {
    RECT rc;
    GetClientRect(lb.h, &rc);
    HFONT oldFont = lb.font ? (HFONT)SelectObject(dc, lb.font) : nullptr;
    HBRUSH bg = ColorBrush(lb, dc);
    FillRect(dc, &rc, bg);
    for (int i = lb.top; i < Count(lb); ++i) {
        RECT r = ItemRect(lb, i);
        if (r.top >= rc.bottom) break;
        PaintItem(lb, dc, i, r, bg);
    }
    if (Count(lb) == 0 && lb.focused && !lb.combo && !OwnerDraw(lb)) {
        RECT f{0, 0, rc.right, lb.itemHeight};
        DrawFocusRect(dc, &f);
    }
    if (oldFont) SelectObject(dc, oldFont);
}

// ---------------------------------------------------------------- sizes
void MeasureFont(ListBox& lb) {
    const TEXTMETRICW tm = tavctl::WindowFontMetrics(lb.h, lb.font);
    lb.aveChar = std::max<int>(1, tm.tmAveCharWidth);
    if (!OwnerDraw(lb)) lb.itemHeight = std::max<int>(1, tm.tmHeight);
}

// Without LBS_NOINTEGRALHEIGHT the window keeps a whole number of items.
void IntegralHeight(ListBox& lb) {
    if (lb.sizing || lb.combo || Variable(lb) || (Style(lb) & LBS_NOINTEGRALHEIGHT)) return;
    int ch = ClientHeight(lb), rest = ch % lb.itemHeight;
    if (rest == 0 || ch <= lb.itemHeight) return;
    RECT wr;
    GetWindowRect(lb.h, &wr);
    lb.sizing = true;
    SetWindowPos(lb.h, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top - rest,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    lb.sizing = false;
}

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
    if (start < -1 || start >= n) start = -1;
    const std::wstring needle = HasStrings(lb) && s ? s : L"";
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        if (!HasStrings(lb)) {
            if (lb.items[i].data == (ULONG_PTR)s) return i;
            continue;
        }
        const std::wstring& t = lb.items[i].text;
        if (exact) {
            if (Compare(lb, t, needle) == 0) return i;
        } else if (t.size() >= needle.size() && Compare(lb, t.substr(0, needle.size()), needle) == 0) {
            return i;
        }
    }
    return LB_ERR;
}

void SearchTyped(ListBox& lb, wchar_t ch) {
    if (Count(lb) == 0 || !HasStrings(lb)) return;
    const tavctl::TypeAhead::Key key = lb.typeAhead.Add(ch);
    int from = lb.caret >= 0 ? lb.caret : -1;
    int found = FindString(lb, key.next ? from : from - 1, key.text.c_str(), false);
    if (found >= 0) KeyTo(lb, found, false, false);
}

// ---------------------------------------------------------------- input
void KeyDown(ListBox& lb, WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const int n = Count(lb);
    if (n == 0) return;
    int cur = lb.caret >= 0 ? lb.caret : 0;
    const bool arrow = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT;
    if (!MultiSel(lb) && !NoSel(lb) && lb.cursel < 0 && arrow) {
        KeyTo(lb, cur, false, false);
        return;
    }
    const int page = FullyVisible(lb, lb.top);
    switch (vk) {
    case VK_UP:
    case VK_LEFT: KeyTo(lb, cur - 1, shift, ctrl); break;
    case VK_DOWN:
    case VK_RIGHT: KeyTo(lb, cur + 1, shift, ctrl); break;
    case VK_PRIOR: KeyTo(lb, cur - std::max(1, page - 1), shift, ctrl); break;
    case VK_NEXT: KeyTo(lb, cur + std::max(1, page - 1), shift, ctrl); break;
    case VK_HOME: KeyTo(lb, 0, shift, ctrl); break;
    case VK_END: KeyTo(lb, n - 1, shift, ctrl); break;
    case VK_SPACE:
        if (NoSel(lb)) break;
        if (Multiple(lb) || (Extended(lb) && ctrl)) {
            lb.items[cur].sel = !lb.items[cur].sel;
            lb.anchor = cur;
            lb.caret = cur;
            Redraw(lb);
            (void)NotifyList(lb, LBN_SELCHANGE);
        } else if (Extended(lb)) {
            KeyTo(lb, cur, shift, false);
        }
        break;
    }
}

int HitIndex(const ListBox& lb, POINT p) {
    if (p.x < 0 || p.x >= ClientWidth(lb) || p.y < 0 || p.y >= ClientHeight(lb)) return -1;
    return ItemAtY(lb, p.y);
}

// An item for a drag point: the list scrolls when the point is above or below it.
int DragIndex(ListBox& lb, POINT p) {
    if (Count(lb) == 0) return -1;
    if (p.y < 0) {
        SetTop(lb, lb.top - 1);
        return lb.top;
    }
    if (p.y >= ClientHeight(lb)) {
        int last = std::min(Count(lb) - 1, lb.top + FullyVisible(lb, lb.top));
        EnsureVisible(lb, last);
        return last;
    }
    int i = ItemAtY(lb, p.y);
    return i < 0 ? Count(lb) - 1 : i;
}

void ButtonDown(ListBox& lb, POINT p, WPARAM keys, bool dbl) {
    const HWND h = lb.h;
    if (!lb.focused) SetFocus(h);
    if (!IsWindow(h)) return;
    int i = HitIndex(lb, p);
    lb.tracking = true;
    SetCapture(lb.h);
    if (i < 0 || NoSel(lb)) {
        if (i >= 0) SetCaret(lb, i, true);
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    bool changed = false;
    if (Multiple(lb)) {
        lb.items[i].sel = !lb.items[i].sel;
        lb.anchor = i;
        changed = true;
        lb.tracking = false;
        ReleaseCapture();
        Redraw(lb);
    } else if (Extended(lb)) {
        lb.dragBase.assign(lb.items.size(), false);
        for (int k = 0; k < Count(lb); ++k) lb.dragBase[k] = lb.items[k].sel;
        if (shift) {
            if (lb.anchor < 0) lb.anchor = i;
            lb.dragSelect = true;
            changed = SetRange(lb, lb.anchor, i, true, !ctrl);
        } else if (ctrl) {
            lb.items[i].sel = !lb.items[i].sel;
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
    if (changed && !NotifyList(lb, LBN_SELCHANGE).alive) return;
    if (dbl) (void)NotifyList(lb, LBN_DBLCLK);
}

void DragTo(ListBox& lb, POINT p, WPARAM keys) {
    if (NoSel(lb) || Multiple(lb)) return;
    int i = DragIndex(lb, p);
    if (i < 0) return;
    bool changed;
    if (Extended(lb)) {
        if (keys & MK_CONTROL) {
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
    if (changed) (void)NotifyList(lb, LBN_SELCHANGE);
}

// The drop-down list of a combo box: the highlight follows the mouse; a release
// on an item chooses it; a press outside closes the list.
LRESULT ComboMouse(ListBox& lb, UINT msg, WPARAM w, LPARAM l) {
    POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    RECT rc;
    GetClientRect(lb.h, &rc);
    const bool inside = PtInRect(&rc, p) != FALSE;
    const int i = inside ? ItemAtY(lb, p.y) : -1;
    // The list of a simple combo box is a child: it selects on a click, not on hovering.
    const bool popup = !(Style(lb) & WS_CHILD);
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!popup && !lb.comboDown) return 0;
        if (i >= 0 && i != lb.cursel) {
            lb.cursel = lb.caret = i;
            EnsureVisible(lb, i, true);
            Redraw(lb);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!inside) {
            if (popup) tavctl::ComboListDone(lb.combo, false);
            return 0;
        }
        lb.comboDown = true;
        if (!popup) SetCapture(lb.h);
        if (i >= 0 && i != lb.cursel) {
            lb.cursel = lb.caret = i;
            Redraw(lb);
        }
        if (!popup && msg == WM_LBUTTONDBLCLK && i >= 0) {
            tavctl::ComboListDone(lb.combo, true);
            tavctl::ComboListDblClk(lb.combo);
        }
        return 0;
    case WM_LBUTTONUP: {
        const bool wasDown = lb.comboDown;
        lb.comboDown = false;
        if (!popup) {
            if (GetCapture() == lb.h) ReleaseCapture();
            if (wasDown) tavctl::ComboListDone(lb.combo, true);
        } else if (inside && i >= 0) {
            tavctl::ComboListDone(lb.combo, true);
        } else if (wasDown && !inside) {
            tavctl::ComboListDone(lb.combo, false);
        }
        return 0;
    }
    }
    return 0;
}

void Scroll(ListBox& lb, WORD code, int pos, bool vert) {
    if (vert) {
        const int page = FullyVisible(lb, lb.top);
        switch (code) {
        case SB_LINEUP: SetTop(lb, lb.top - 1); break;
        case SB_LINEDOWN: SetTop(lb, lb.top + 1); break;
        case SB_PAGEUP: SetTop(lb, lb.top - std::max(1, page - 1)); break;
        case SB_PAGEDOWN: SetTop(lb, lb.top + std::max(1, page - 1)); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: SetTop(lb, pos); break;
        case SB_TOP: SetTop(lb, 0); break;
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

// ---------------------------------------------------------------- message handlers
void OnListMouseMove(ListBox& lb, POINT pt, WPARAM keys) {
    if (!lb.tracking) return;
    const HWND h = lb.h;
    lb.dragAt = pt;
    lb.dragKeys = keys;
    DragTo(lb, pt, keys);
    if (!IsWindow(h)) return;  // the parent destroyed the list on a selection change
    if (pt.y < 0 || pt.y >= ClientHeight(lb))
        SetTimer(h, kDragTimer, kDragTimerMs, nullptr);
    else
        KillTimer(h, kDragTimer);
}

void OnListButtonUp(ListBox& lb) {
    if (!lb.tracking) return;
    lb.tracking = false;
    KillTimer(lb.h, kDragTimer);
    if (GetCapture() == lb.h) ReleaseCapture();
}

// With LBS_WANTKEYBOARDINPUT the parent may handle the key (WM_VKEYTOITEM):
// -2 handled, -1 the list goes on, an index moves the caret there.
void OnListKeyDown(ListBox& lb, WPARAM vk) {
    if ((Style(lb) & LBS_WANTKEYBOARDINPUT) && !lb.combo) {
        tavctl::Sent asked = tavctl::SendFor(lb.h, GetParent(lb.h), WM_VKEYTOITEM,
                                             MAKEWPARAM(vk, (WORD)lb.caret), (LPARAM)lb.h);
        LRESULT r = GetParent(lb.h) ? asked.result : -1;
        if (!asked.alive || r == -2) return;
        if (r >= 0) {
            KeyTo(lb, (int)r, false, false);
            return;
        }
    }
    KeyDown(lb, vk);
}

// Lists without strings ask the parent (WM_CHARTOITEM); the others search.
void OnListChar(ListBox& lb, wchar_t ch) {
    if (ch < 0x20 || (ch == L' ' && (MultiSel(lb) || !HasStrings(lb)))) return;
    if (!HasStrings(lb)) {
        if (!(Style(lb) & LBS_WANTKEYBOARDINPUT)) return;
        HWND parent = GetParent(lb.h);
        tavctl::Sent asked =
            tavctl::SendFor(lb.h, parent, WM_CHARTOITEM, MAKEWPARAM(ch, (WORD)lb.caret), (LPARAM)lb.h);
        if (parent && asked.alive && asked.result >= 0) KeyTo(lb, (int)asked.result, false, false);
        return;
    }
    SearchTyped(lb, ch);
}

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    ListBox* p = FindListBox(h);
    if (msg == WM_NCCREATE) {
        auto* lb = &tavctl::WindowState<ListBox>(h);
        lb->h = h;
        const CREATESTRUCTW* cs = (const CREATESTRUCTW*)l;
        wchar_t cls[16] = {};
        GetClassNameW(h, cls, 16);
        if (_wcsicmp(cls, TAV_COMBOLBOX_CLASS) == 0 && cs) lb->combo = (HWND)cs->lpCreateParams;
        return DefWindowProcW(h, msg, w, l);
    }
    if (!p) return DefWindowProcW(h, msg, w, l);
    ListBox& lb = *p;
    const int n = Count(lb);
    switch (msg) {
    case WM_NCDESTROY:
        tavctl::FreeWindowState<ListBox>(h);
        return DefWindowProcW(h, msg, w, l);
    case WM_CREATE: {
        if (Style(lb) & LBS_NOREDRAW) lb.noRedraw = true;
        lb.vbar = (Style(lb) & WS_VSCROLL) != 0;
        lb.hbar = (Style(lb) & WS_HSCROLL) != 0;
        MeasureFont(lb);
        if (Style(lb) & LBS_OWNERDRAWFIXED) lb.itemHeight = Measure(lb, 0, 0);
        SetTabStops(lb, 0, nullptr);
        IntegralHeight(lb);
        UpdateScroll(lb);
        return 0;
    }
    case WM_DESTROY:
        for (int i = 0; i < Count(lb); ++i) SendDelete(lb, i);
        lb.items.clear();
        return 0;
    case WM_SIZE:
        if (!lb.inScroll) IntegralHeight(lb);
        lb.top = std::clamp(lb.top, 0, MaxTop(lb));
        UpdateScroll(lb);
        Redraw(lb);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        lb.font = (HFONT)w;
        MeasureFont(lb);
        IntegralHeight(lb);
        if (LOWORD(l)) Redraw(lb);
        return 0;
    case WM_GETFONT:
        return (LRESULT)lb.font;
    case WM_SETREDRAW:
        lb.noRedraw = !w;
        if (w) Redraw(lb);
        return 0;
    case WM_ENABLE:
        Redraw(lb);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(lb, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(lb, (HDC)w);
        return 0;
    case WM_SETFOCUS:
        lb.focused = true;
        Redraw(lb);
        (void)NotifyList(lb, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        lb.focused = false;
        Redraw(lb);
        (void)NotifyList(lb, LBN_KILLFOCUS);
        return 0;
    case WM_MOUSEACTIVATE:
        if (lb.combo) return MA_NOACTIVATE;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (lb.combo) return ComboMouse(lb, msg, w, l);
        ButtonDown(lb, tavctl::PointOf(l), w, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (lb.combo) return ComboMouse(lb, msg, w, l);
        OnListMouseMove(lb, tavctl::PointOf(l), w);
        return 0;
    case WM_LBUTTONUP:
        if (lb.combo) return ComboMouse(lb, msg, w, l);
        OnListButtonUp(lb);
        return 0;
    case WM_TIMER:
        if (w != kDragTimer) break;
        if (!lb.tracking || (lb.dragAt.y >= 0 && lb.dragAt.y < ClientHeight(lb)))
            KillTimer(h, kDragTimer);
        else
            DragTo(lb, lb.dragAt, lb.dragKeys);
        return 0;
    case WM_CANCELMODE:
        if (lb.combo && !(Style(lb) & WS_CHILD)) {
            tavctl::ComboListDone(lb.combo, false);
        } else if (lb.tracking) {
            lb.tracking = false;
            if (GetCapture() == h) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        lb.tracking = false;
        KillTimer(h, kDragTimer);
        if (lb.combo && (HWND)l != h) tavctl::ComboListDone(lb.combo, false);
        return 0;
    case WM_MOUSEWHEEL: {
        int lines = lb.wheel.Lines(GET_WHEEL_DELTA_WPARAM(w), FullyVisible(lb, lb.top));
        if (lines) SetTop(lb, lb.top + lines);
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(lb, LOWORD(w), HIWORD(w), msg == WM_VSCROLL);
        return 0;
    case WM_KEYDOWN:
        OnListKeyDown(lb, w);
        return 0;
    case WM_CHAR:
        OnListChar(lb, (wchar_t)w);
        return 0;

    // ------------------------------------------------------------ LB_ messages
    case LB_ADDSTRING:
        return Insert(lb, -1, l, (Style(lb) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        return Insert(lb, (int)(INT_PTR)w, l, false);
    case LB_DELETESTRING:
        return Delete(lb, (int)(INT_PTR)w);
    case LB_RESETCONTENT:
        Reset(lb);
        return 0;
    case LB_GETCOUNT:
        return n;
    case LB_INITSTORAGE:
        lb.items.reserve(lb.items.size() + (size_t)w);
        return (LRESULT)lb.items.capacity();
    case LB_GETTEXTLEN: {
        int i = (int)(INT_PTR)w;
        if (i < 0 || i >= n) return LB_ERR;
        return HasStrings(lb) ? (LRESULT)lb.items[i].text.size() : (LRESULT)sizeof(ULONG_PTR);
    }
    case LB_GETTEXT: {
        int i = (int)(INT_PTR)w;
        if (i < 0 || i >= n || !l) return LB_ERR;
        if (!HasStrings(lb)) {
            *(ULONG_PTR*)l = lb.items[i].data;
            return sizeof(ULONG_PTR);
        }
        const std::wstring& t = lb.items[i].text;
        std::copy(t.begin(), t.end(), (wchar_t*)l);
        ((wchar_t*)l)[t.size()] = 0;
        return (LRESULT)t.size();
    }
    case LB_GETITEMDATA: {
        int i = (int)(INT_PTR)w;
        if (i < 0 || i >= n) return LB_ERR;
        return (LRESULT)lb.items[i].data;
    }
    case LB_SETITEMDATA: {
        int i = (int)(INT_PTR)w;
        if (i < 0 || i >= n) return LB_ERR;
        lb.items[i].data = (ULONG_PTR)l;
        return TRUE;
    }
    case LB_SETCURSEL: {
        if (MultiSel(lb)) return LB_ERR;
        int i = (int)(INT_PTR)w;
        if (i < -1 || i >= n) i = -1;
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
    case LB_GETCURSEL:
        if (MultiSel(lb)) return n == 0 ? LB_ERR : std::max(0, lb.caret);
        return lb.cursel < 0 ? LB_ERR : lb.cursel;
    case LB_SETSEL: {
        if (!MultiSel(lb)) return LB_ERR;
        int i = (int)(INT_PTR)l;
        if (i < -1 || i >= n) return LB_ERR;
        if (i == -1) {
            for (auto& it : lb.items) it.sel = w != 0;
        } else {
            lb.items[i].sel = w != 0;
            lb.caret = i;
            lb.anchor = i;
            EnsureVisible(lb, i, true);
        }
        Redraw(lb);
        return 0;
    }
    case LB_GETSEL: {
        int i = (int)(INT_PTR)w;
        if (i < 0 || i >= n) return LB_ERR;
        return IsSel(lb, i) ? 1 : 0;
    }
    case LB_GETSELCOUNT:
        if (!MultiSel(lb)) return LB_ERR;
        return std::count_if(lb.items.begin(), lb.items.end(), [](const ListItem& it) { return it.sel; });
    case LB_GETSELITEMS: {
        if (!MultiSel(lb)) return LB_ERR;
        int* out = (int*)l;
        int max = (int)w, got = 0;
        for (int i = 0; i < n && got < max && out; ++i)
            if (lb.items[i].sel) out[got++] = i;
        return got;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!MultiSel(lb)) return LB_ERR;
        int a, b;
        bool on;
        if (msg == LB_SELITEMRANGE) {
            a = LOWORD(l);
            b = HIWORD(l);
            on = w != 0;
        } else {
            a = (int)(INT_PTR)w;
            b = (int)(INT_PTR)l;
            on = a <= b;
        }
        if (a > b) std::swap(a, b);
        a = std::max(a, 0);
        b = std::min(b, n - 1);
        for (int i = a; i <= b; ++i) lb.items[i].sel = on;
        Redraw(lb);
        return 0;
    }
    case LB_SETANCHORINDEX:
        if ((int)(INT_PTR)w < -1 || (int)(INT_PTR)w >= n) return LB_ERR;
        lb.anchor = (int)(INT_PTR)w;
        return 0;
    case LB_GETANCHORINDEX:
        return lb.anchor;
    case LB_SETCARETINDEX: {
        int i = (int)(INT_PTR)w;
        if (i < 0 || i >= n) return LB_ERR;
        SetCaret(lb, i, l != 0);
        return 0;
    }
    case LB_GETCARETINDEX:
        if (!MultiSel(lb) && lb.cursel >= 0) return lb.cursel;
        return n == 0 ? 0 : std::max(0, lb.caret);
    case LB_SETTOPINDEX: {
        int i = (int)(INT_PTR)w;
        if (i < 0 || (i >= n && n > 0)) return LB_ERR;
        SetTop(lb, i);
        return 0;
    }
    case LB_GETTOPINDEX:
        return lb.top;
    case LB_SETITEMHEIGHT: {
        int hgt = LOWORD(l);
        if (hgt <= 0 || hgt > 255) return LB_ERR;
        if (Variable(lb)) {
            int i = (int)(INT_PTR)w;
            if (i < 0 || i >= n) return LB_ERR;
            lb.items[i].height = hgt;
        } else {
            lb.itemHeight = hgt;
        }
        lb.top = std::clamp(lb.top, 0, MaxTop(lb));
        UpdateScroll(lb);
        Redraw(lb);
        return 0;
    }
    case LB_GETITEMHEIGHT: {
        if (!Variable(lb)) return lb.itemHeight;
        int i = (int)(INT_PTR)w;
        if (i < 0 || i >= n) return n == 0 ? lb.itemHeight : LB_ERR;
        return lb.items[i].height;
    }
    case LB_GETITEMRECT: {
        int i = (int)(INT_PTR)w;
        if (!l || i < 0 || (i >= n && !(i == 0 && n == 0))) return LB_ERR;
        *(RECT*)l = ItemRect(lb, i);
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (n == 0) return MAKELONG(0, 1);
        bool outside = pt.x < 0 || pt.x >= ClientWidth(lb) || pt.y < 0;
        int i = ItemAtY(lb, pt.y);
        if (pt.y < 0) i = lb.top;
        if (i < 0) {
            i = n - 1;
            outside = true;
        }
        return MAKELONG(i, outside ? 1 : 0);
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return FindString(lb, (int)(INT_PTR)w, (LPCWSTR)l, msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        int i = FindString(lb, (int)(INT_PTR)w, (LPCWSTR)l, false);
        if (i < 0) return LB_ERR;
        if (MultiSel(lb)) {
            SetCaret(lb, i);
            return i;
        }
        return ListBoxProc(h, LB_SETCURSEL, (WPARAM)i, 0);
    }
    case LB_SETHORIZONTALEXTENT:
        lb.hExtent = (int)w;
        SetHPos(lb, lb.hPos);
        UpdateScroll(lb);
        Redraw(lb);
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return lb.hExtent;
    case LB_SETTABSTOPS:
        SetTabStops(lb, (int)w, (const INT*)l);
        Redraw(lb);
        return TRUE;
    case LB_SETLOCALE: {
        LCID old = lb.locale;
        lb.locale = (LCID)w;
        return (LRESULT)old;
    }
    case LB_GETLOCALE:
        return (LRESULT)lb.locale;
    case LB_GETLISTBOXINFO:
        return FullyVisible(lb, lb.top);
    case LB_SETCOUNT:
    case LB_DIR:
    case LB_ADDFILE:
        return LB_ERR;
    case LB_SETCOLUMNWIDTH:
        return 0;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

BOOL RegisterOne(LPCWSTR name, UINT style) {
    return tavctl::RegisterControlClass(name, ListBoxProc, IDC_ARROW, style);
}

}  // namespace

namespace tavctl {

BOOL RegisterListBox() {
    BOOL a = RegisterOne(WC_LISTBOXW, CS_DBLCLKS);
    BOOL b = RegisterOne(TAV_COMBOLBOX_CLASS, CS_DBLCLKS | CS_SAVEBITS);
    return a && b;
}

}  // namespace tavctl
