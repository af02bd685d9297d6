// The "ComboBox" window class: a selection field (an "Edit" child or a face
// of its own) and a "ComboLBox" list, always shown (CBS_SIMPLE) or dropped
// down in a popup window.
#include "controls/controls.h"
#include "controls_internal.h"
#include "listbox_internal.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace tavcombo {
namespace {

struct Combo {
    HWND h = nullptr;
    HWND edit = nullptr;
    HWND list = nullptr;
    HFONT font = nullptr;
    bool dropped = false;
    bool focused = false;
    bool extendedUI = false;
    bool sizing = false;
    bool settingText = false;  // the combo itself changes the edit's text
    bool listHScroll = false;  // WS_HSCROLL given to the combo goes to its list
    int fieldItemHeight = 16;  // item height of the selection field
    int dropHeight = 100;      // window height asked for the dropped state
    int droppedWidth = 0;
    int shownSel = -1;         // the selection the parent last heard of
};

Combo* FindCombo(HWND h) { return tavctl::FindWindowState<Combo>(h); }

LONG Style(const Combo& c) { return GetWindowLongW(c.h, GWL_STYLE); }
UINT Kind(const Combo& c) { return (UINT)(Style(c) & 3); }
bool Simple(const Combo& c) { return Kind(c) == CBS_SIMPLE; }
bool DropList(const Combo& c) { return Kind(c) == CBS_DROPDOWNLIST; }
bool OwnerDraw(const Combo& c) { return (Style(c) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(const Combo& c) { return !OwnerDraw(c) || (Style(c) & CBS_HASSTRINGS); }

tavctl::Sent NotifyCombo(const Combo& c, WORD code) { return tavctl::NotifyCommand(c.h, code); }

constexpr int kEdge = 2;  // sunken edge around the field

int FieldHeight(const Combo& c) { return c.fieldItemHeight + 2 * kEdge + 2; }

RECT ButtonRect(const Combo& c) {
    RECT rc;
    GetClientRect(c.h, &rc);
    if (Simple(c)) return RECT{rc.right - kEdge, kEdge, rc.right - kEdge, kEdge};
    const int bw = GetSystemMetrics(SM_CXVSCROLL);
    return RECT{rc.right - kEdge - bw, kEdge, rc.right - kEdge, FieldHeight(c) - kEdge};
}

RECT ItemRect(const Combo& c) {
    RECT rc;
    GetClientRect(c.h, &rc);
    RECT b = ButtonRect(c);
    return RECT{kEdge + 1, kEdge + 1, b.left - 1, FieldHeight(c) - kEdge - 1};
}

int CurSel(const Combo& c) { return c.list ? (int)SendMessageW(c.list, LB_GETCURSEL, 0, 0) : -1; }
int Count(const Combo& c) { return c.list ? (int)SendMessageW(c.list, LB_GETCOUNT, 0, 0) : 0; }

std::wstring ItemText(const Combo& c, int i) {
    if (i < 0 || !HasStrings(c)) return L"";
    int n = (int)SendMessageW(c.list, LB_GETTEXTLEN, (WPARAM)i, 0);
    if (n < 0) return L"";
    std::wstring s((size_t)n + 1, L'\0');
    SendMessageW(c.list, LB_GETTEXT, (WPARAM)i, (LPARAM)s.data());
    s.resize((size_t)n);
    return s;
}

void Redraw(const Combo& c) { InvalidateRect(c.h, nullptr, FALSE); }

// The edit shows the selected item's text, all of it selected.
void SyncEdit(Combo& c) {
    if (!c.edit) return;
    c.settingText = true;
    SetWindowTextW(c.edit, ItemText(c, CurSel(c)).c_str());
    if (GetFocus() == c.edit) SendMessageW(c.edit, EM_SETSEL, 0, -1);
    c.settingText = false;
}

void Layout(Combo& c) {
    RECT rc;
    GetClientRect(c.h, &rc);
    const int fh = FieldHeight(c);
    if (c.edit) {
        RECT r = ItemRect(c);
        if (Simple(c)) r.right = rc.right - kEdge - 1;
        SetWindowPos(c.edit, nullptr, r.left, r.top, std::max<LONG>(0, r.right - r.left),
                     std::max<LONG>(0, r.bottom - r.top), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (Simple(c) && c.list)
        SetWindowPos(c.list, nullptr, 0, fh, rc.right, std::max<LONG>(0, rc.bottom - fh),
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

// After the selection field's height changed: a drop-down combo takes the
// field's height, then the parts are laid out again.
void FitToField(Combo& c) {
    if (!Simple(c)) {
        RECT wr;
        GetWindowRect(c.h, &wr);
        c.sizing = true;
        SetWindowPos(c.h, nullptr, 0, 0, wr.right - wr.left, FieldHeight(c),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        c.sizing = false;
    }
    Layout(c);
}

// Where the dropped list goes on the screen: below the combo, or above it
// when there is more room there.
RECT DroppedRect(const Combo& c) {
    RECT wr;
    GetWindowRect(c.h, &wr);
    const int width = std::max<int>(c.droppedWidth, wr.right - wr.left);
    const int itemH = std::max(1, (int)SendMessageW(c.list, LB_GETITEMHEIGHT, 0, 0));
    const int n = std::max(1, Count(c));
    int want = std::max(itemH, c.dropHeight - (wr.bottom - wr.top));
    int need = 0;
    if (Style(c) & CBS_OWNERDRAWVARIABLE) {
        for (int i = 0; i < n && need < want; ++i) need += (int)SendMessageW(c.list, LB_GETITEMHEIGHT, (WPARAM)i, 0);
    } else {
        need = n * itemH;
        if (!(Style(c) & CBS_NOINTEGRALHEIGHT)) want -= want % itemH;
    }
    int hgt = std::min(want, need) + 2;  // the list's border
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int y = wr.bottom;
    if (y + hgt > work.bottom && wr.top - work.top > work.bottom - wr.bottom) y = wr.top - hgt;
    return RECT{wr.left, y, wr.left + width, y + hgt};
}

// Drops the list down; false when the parent destroyed the combo box on hearing of it.
[[nodiscard]] bool Drop(Combo& c) {
    if (c.dropped || Simple(c) || !c.list) return true;
    if (!NotifyCombo(c, CBN_DROPDOWN).alive) return false;
    if (c.dropped || !c.list) return true;
    c.shownSel = CurSel(c);
    RECT r = DroppedRect(c);
    c.dropped = true;
    SetWindowPos(c.list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int sel = CurSel(c);
    if (sel >= 0) SendMessageW(c.list, LB_SETCARETINDEX, (WPARAM)sel, 0);
    SetCapture(c.list);
    Redraw(c);
    return true;
}

// Closes the list. `accept` says whether the highlighted item stands (the
// user chose it) or the selection goes back to what it was. The parent may
// destroy the combo box in answer to any notification: false when it did.
[[nodiscard]] bool Close(Combo& c, bool accept, bool notifyEnd = true) {
    if (!c.dropped) return true;
    c.dropped = false;
    if (notifyEnd && !NotifyCombo(c, accept ? CBN_SELENDOK : CBN_SELENDCANCEL).alive) return false;
    if (!c.list) return true;
    if (!accept && CurSel(c) != c.shownSel) SendMessageW(c.list, LB_SETCURSEL, (WPARAM)c.shownSel, 0);
    if (GetCapture() == c.list) ReleaseCapture();
    SetWindowPos(c.list, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    Redraw(c);
    if (!NotifyCombo(c, CBN_CLOSEUP).alive) return false;
    if (!accept || CurSel(c) == c.shownSel) return true;
    c.shownSel = CurSel(c);
    SyncEdit(c);
    Redraw(c);
    return NotifyCombo(c, CBN_SELCHANGE).alive;
}

// The selection moved by the user (keys on the field or a click in a
// simple combo's list): the field follows and the parent hears of it;
// false when the parent destroyed the combo box.
[[nodiscard]] bool UserSelChanged(Combo& c) {
    int sel = CurSel(c);
    if (sel == c.shownSel) return true;
    c.shownSel = sel;
    SyncEdit(c);
    Redraw(c);
    return NotifyCombo(c, CBN_SELCHANGE).alive;
}

// Keys the field handles itself (from the combo or its edit, `alt` for a
// system key); true when used.
bool FieldKey(Combo& c, bool alt, WPARAM vk) {
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP)) || (c.extendedUI && !c.dropped && vk == VK_DOWN)) {
        if (Simple(c)) return false;
        if (c.dropped)
            (void)Close(c, true);
        else
            (void)Drop(c);
        return true;
    }
    if (alt) return false;
    if (c.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        (void)Close(c, vk == VK_RETURN);
        return true;
    }
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        break;
    case VK_HOME:
    case VK_END:
        if (c.edit) return false;  // the edit's caret
        break;
    default:
        return false;
    }
    if (!c.list || Count(c) == 0) return true;
    int sel = CurSel(c), n = Count(c);
    int page = std::max(1, (int)SendMessageW(c.list, LB_GETLISTBOXINFO, 0, 0) - 1);
    int to = sel;
    switch (vk) {
    case VK_UP: to = sel < 0 ? 0 : sel - 1; break;
    case VK_DOWN: to = sel < 0 ? 0 : sel + 1; break;
    case VK_PRIOR: to = sel - page; break;
    case VK_NEXT: to = sel + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    }
    to = std::clamp(to, 0, n - 1);
    SendMessageW(c.list, LB_SETCURSEL, (WPARAM)to, 0);
    (void)UserSelChanged(c);
    return true;
}

// Type-ahead on a drop-down list field: the list finds the item.
void FieldChar(Combo& c, WPARAM ch) {
    if (!c.list || ch < 0x20) return;
    SendMessageW(c.list, WM_CHAR, ch, 0);
    if (!c.dropped) (void)UserSelChanged(c);
}

// The edit's text changed by typing: a dropped list shows the first item it starts.
void EditTyped(Combo& c) {
    if (!c.dropped || !c.edit) return;
    int n = GetWindowTextLengthW(c.edit);
    std::wstring s((size_t)n + 1, L'\0');
    GetWindowTextW(c.edit, s.data(), n + 1);
    s.resize((size_t)n);
    int i = s.empty() ? -1 : (int)SendMessageW(c.list, LB_FINDSTRING, (WPARAM)-1, (LPARAM)s.c_str());
    if (i >= 0) SendMessageW(c.list, LB_SETCARETINDEX, (WPARAM)i, 0);
}

// The combo box's field: keys that work the list, and the dialog codes.
LRESULT CALLBACK FieldSubclass(HWND e, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    HWND ch = GetParent(e);
    tavcombo::Combo* c = ch ? FindCombo(ch) : nullptr;
    if (msg == WM_NCDESTROY) {
        if (c && c->edit == e) c->edit = nullptr;
        RemoveWindowSubclass(e, FieldSubclass, 0);
        return DefSubclassProc(e, msg, w, l);
    }
    if (!c || c->edit != e) return DefSubclassProc(e, msg, w, l);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (FieldKey(*c, msg == WM_SYSKEYDOWN, w)) return 0;
        break;
    case WM_CHAR:
        if (c->dropped && (w == L'\r' || w == 0x1B)) return 0;
        break;
    case WM_GETDLGCODE: {
        LRESULT r = DefSubclassProc(e, msg, w, l);
        const MSG* m = (const MSG*)l;
        if (c->dropped && m && (m->message == WM_KEYDOWN) && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            r |= DLGC_WANTMESSAGE;
        return r | DLGC_WANTARROWS;
    }
    }
    return DefSubclassProc(e, msg, w, l);
}

// The list: a child of a simple combo box, a topmost popup of the others.
// Making it may tell the parent (a child's WM_PARENTNOTIFY, the owner's
// WM_MEASUREITEM): false when the parent destroyed the combo box meanwhile.
[[nodiscard]] bool MakeList(Combo& c) {
    const HWND h = c.h;
    const LONG st = Style(c);
    DWORD lbStyle = LBS_COMBOBOX | LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
    lbStyle |= (DWORD)(st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));  // the same bits
    if (st & CBS_SORT) lbStyle |= LBS_SORT;
    if (st & CBS_HASSTRINGS) lbStyle |= LBS_HASSTRINGS;
    if (st & CBS_DISABLENOSCROLL) lbStyle |= LBS_DISABLENOSCROLL;
    lbStyle |= LBS_NOINTEGRALHEIGHT;
    if (c.listHScroll) lbStyle |= WS_HSCROLL;
    HWND list;
    if (Simple(c)) {
        list = CreateWindowExW(0, TAV_COMBOLBOX_CLASS, L"", WS_CHILD | WS_VISIBLE | lbStyle, 0, 0, 0, 0, h,
                               (HMENU)(INT_PTR)tavctl::kComboListId, nullptr, h);
    } else {
        HWND owner = GetAncestor(h, GA_ROOT);
        list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TAV_COMBOLBOX_CLASS, L"", WS_POPUP | lbStyle, 0, 0,
                               100, 100, owner == h ? nullptr : owner, nullptr, nullptr, h);
    }
    if (!IsWindow(h)) {
        if (list) DestroyWindow(list);
        return false;
    }
    c.list = list;
    return true;
}

// The selection field's height: the font's, or what the owner measures;
// false when the owner destroyed the combo box.
[[nodiscard]] bool MeasureField(Combo& c, int width) {
    HDC dc = GetDC(c.h);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(c.h, dc);
    c.fieldItemHeight = std::max<int>(1, tm.tmHeight);
    if (!OwnerDraw(c)) return true;
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = (UINT)GetDlgCtrlID(c.h);
    mis.itemID = (UINT)-1;
    mis.itemWidth = (UINT)width;
    mis.itemHeight = (UINT)c.fieldItemHeight;
    if (!tavctl::SendToParent(c.h, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis).alive) return false;
    c.fieldItemHeight = (int)std::clamp<UINT>(mis.itemHeight, 1, 255);
    return true;
}

// The edit of a combo box that is not a drop-down list; false when the
// parent destroyed the combo box on hearing of the new child.
[[nodiscard]] bool MakeField(Combo& c) {
    const HWND h = c.h;
    const LONG st = Style(c);
    DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_NOHIDESEL;
    if (st & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
    if (st & CBS_UPPERCASE) es |= ES_UPPERCASE;
    if (st & CBS_LOWERCASE) es |= ES_LOWERCASE;
    if (st & CBS_OEMCONVERT) es |= ES_OEMCONVERT;
    HWND edit = CreateWindowExW(0, L"Edit", L"", es, 0, 0, 0, 0, h, (HMENU)(INT_PTR)tavctl::kComboEditId, nullptr,
                                nullptr);
    if (!IsWindow(h)) return false;
    c.edit = edit;
    if (c.edit) SetWindowSubclass(c.edit, FieldSubclass, 0, 0);
    return true;
}

// ---------------------------------------------------------------- painting
// The item of a drop-down list shown in the field; false when an owner
// that draws it destroyed the combo box.
[[nodiscard]] bool PaintFieldItem(Combo& c, HDC dc, bool enabled) {
    RECT r = ItemRect(c);
    const int sel = CurSel(c);
    const bool hot = c.focused && !c.dropped && enabled;
    if (OwnerDraw(c)) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = (UINT)GetDlgCtrlID(c.h);
        dis.itemID = (UINT)sel;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = ODS_COMBOBOXEDIT | (hot ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = c.h;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = sel >= 0 ? (ULONG_PTR)SendMessageW(c.list, LB_GETITEMDATA, (WPARAM)sel, 0) : 0;
        int saved = SaveDC(dc);
        const bool alive = tavctl::SendToParent(c.h, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis).alive;
        RestoreDC(dc, saved);
        return alive;
    }
    if (hot) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    std::wstring t = ItemText(c, sel);
    RECT tr{r.left + 1, r.top, r.right, r.bottom};
    DrawTextW(dc, t.c_str(), (int)t.size(), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (hot) DrawFocusRect(dc, &r);
    return true;
}

// The field, the button and the item shown; false when the parent destroyed the combo box.
[[nodiscard]] bool PaintParts(Combo& c, HDC dc) {
    RECT rc;
    GetClientRect(c.h, &rc);
    const bool enabled = IsWindowEnabled(c.h);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    tavctl::Asked<HBRUSH> bg = tavctl::ParentBrush(c.h, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, dc);
    if (!bg.alive) return false;
    HBRUSH brush = bg.value ? bg.value : GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    RECT field{0, 0, rc.right, Simple(c) ? FieldHeight(c) : rc.bottom};
    FillRect(dc, &field, brush);
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
    if (!Simple(c)) {
        RECT b = ButtonRect(c);
        UINT state = DFCS_SCROLLCOMBOBOX | (c.dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE);
        DrawFrameControl(dc, &b, DFC_SCROLL, state);
    }
    return !DropList(c) || PaintFieldItem(c, dc, enabled);
}

void Paint(Combo& c, HDC dc) {
    HFONT oldFont = c.font ? (HFONT)SelectObject(dc, c.font) : nullptr;
    (void)PaintParts(c, dc);
    if (oldFont) SelectObject(dc, oldFont);
}

void PaintCombo(HWND h, HDC dc) {
    if (Combo* c = FindCombo(h)) Paint(*c, dc);
}

BOOL Info(const Combo& c, COMBOBOXINFO* info) {
    if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
    info->rcItem = ItemRect(c);
    info->rcButton = ButtonRect(c);
    info->stateButton = Simple(c) ? STATE_SYSTEM_INVISIBLE : (c.dropped ? STATE_SYSTEM_PRESSED : 0);
    info->hwndCombo = c.h;
    info->hwndItem = c.edit ? c.edit : c.h;
    info->hwndList = c.list;
    return TRUE;
}

// LB_ messages that answer CB_ messages one to one.
UINT ListMessage(UINT msg) {
    switch (msg) {
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT: return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT: return LB_SETHORIZONTALEXTENT;
    case CB_INITSTORAGE: return LB_INITSTORAGE;
    case CB_SETLOCALE: return LB_SETLOCALE;
    case CB_GETLOCALE: return LB_GETLOCALE;
    }
    return 0;
}

// ---------------------------------------------------------------- window messages
void OnComboNcCreate(HWND h) {
    Combo& c = tavctl::WindowState<Combo>(h);
    c.h = h;
    // Scroll bar styles are the list's: the combo itself has no bars.
    LONG st = GetWindowLongW(h, GWL_STYLE);
    c.listHScroll = (st & WS_HSCROLL) != 0;
    if (st & (WS_VSCROLL | WS_HSCROLL)) SetWindowLongW(h, GWL_STYLE, st & ~(WS_VSCROLL | WS_HSCROLL));
}

LRESULT OnComboCreate(Combo& c, const CREATESTRUCTW* cs) {
    c.dropHeight = cs->cy;
    if (!MakeList(c) || !MeasureField(c, cs->cx)) return -1;
    if (!DropList(c) && !MakeField(c)) return -1;
    if (!Simple(c)) {
        c.sizing = true;
        SetWindowPos(c.h, nullptr, 0, 0, cs->cx, FieldHeight(c), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        c.sizing = false;
    }
    Layout(c);
    return c.list ? 0 : -1;
}

void OnComboDestroy(Combo& c) {
    if (c.dropped && GetCapture() == c.list) ReleaseCapture();
    c.dropped = false;
    if (c.list && !Simple(c)) DestroyWindow(c.list);
    c.list = nullptr;
}

// A drop-down combo keeps the field's height; the height asked for is the dropped one.
void OnComboPosChanging(Combo& c, WINDOWPOS* wp) {
    if (c.sizing || Simple(c) || (wp->flags & SWP_NOSIZE)) return;
    c.dropHeight = wp->cy;
    wp->cy = FieldHeight(c);
}

LRESULT OnComboGetDlgCode(const Combo& c, const MSG* m) {
    LRESULT r = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (c.dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        r |= DLGC_WANTMESSAGE;
    return r;
}

void OnComboSetFont(Combo& c, HFONT font, bool redraw) {
    c.font = font;
    if (c.edit) SendMessageW(c.edit, WM_SETFONT, (WPARAM)font, 0);
    if (c.list) SendMessageW(c.list, WM_SETFONT, (WPARAM)font, 0);
    if (!OwnerDraw(c)) {
        c.fieldItemHeight = std::max<int>(1, tavctl::WindowFontMetrics(c.h, c.font).tmHeight);
        FitToField(c);
    }
    if (redraw) Redraw(c);
}

void OnComboEnable(Combo& c, bool enabled) {
    if (c.edit) EnableWindow(c.edit, enabled);
    if (c.list) EnableWindow(c.list, enabled);
    if (!enabled && !Close(c, false)) return;
    Redraw(c);
}

void OnComboSetFocus(Combo& c) {
    if (c.edit) {
        SetFocus(c.edit);
        return;
    }
    c.focused = true;
    Redraw(c);
    (void)NotifyCombo(c, CBN_SETFOCUS);
}

void OnComboKillFocus(Combo& c) {
    if (c.edit) return;
    c.focused = false;
    if (!Close(c, false)) return;
    Redraw(c);
    (void)NotifyCombo(c, CBN_KILLFOCUS);
}

// Notifications of the field.
void OnFieldSetFocus(Combo& c) {
    c.focused = true;
    SendMessageW(c.edit, EM_SETSEL, 0, -1);
    (void)NotifyCombo(c, CBN_SETFOCUS);
}

void OnFieldKillFocus(Combo& c) {
    if (GetFocus() == c.h) return;
    c.focused = false;
    if (!Close(c, false)) return;
    (void)NotifyCombo(c, CBN_KILLFOCUS);
}

void OnFieldChange(Combo& c) {
    if (c.settingText) return;
    EditTyped(c);
    (void)NotifyCombo(c, CBN_EDITCHANGE);
}

void OnFieldUpdate(Combo& c) {
    if (!c.settingText) (void)NotifyCombo(c, CBN_EDITUPDATE);
}

void OnComboCommand(Combo& c, HWND from, WORD code) {
    if (!c.edit || from != c.edit) return;
    switch (code) {
    case EN_SETFOCUS: OnFieldSetFocus(c); break;
    case EN_KILLFOCUS: OnFieldKillFocus(c); break;
    case EN_CHANGE: OnFieldChange(c); break;
    case EN_UPDATE: OnFieldUpdate(c); break;
    }
}

// A press on the button (anywhere on a drop-down list) drops the list or closes it.
void OnComboButtonDown(Combo& c, POINT pt) {
    const HWND h = c.h;
    if (!c.focused) SetFocus(c.edit ? c.edit : h);
    if (!IsWindow(h)) return;
    RECT b = ButtonRect(c);
    if (Simple(c) || (!DropList(c) && !PtInRect(&b, pt))) return;
    if (c.dropped)
        (void)Close(c, false);
    else
        (void)Drop(c);
}

// The wheel steps the selection of a closed combo box and scrolls a dropped list.
void OnComboWheel(Combo& c, WPARAM w, LPARAM l) {
    if (!c.dropped && c.list && Count(c) > 0) {
        int sel = CurSel(c);
        int to = std::clamp(GET_WHEEL_DELTA_WPARAM(w) > 0 ? sel - 1 : sel + 1, 0, Count(c) - 1);
        SendMessageW(c.list, LB_SETCURSEL, (WPARAM)to, 0);
        (void)UserSelChanged(c);
    } else if (c.list) {
        SendMessageW(c.list, WM_MOUSEWHEEL, w, l);
    }
}

void OnComboChar(Combo& c, WPARAM ch, LPARAM l) {
    if (DropList(c))
        FieldChar(c, ch);
    else if (c.edit)
        SendMessageW(c.edit, WM_CHAR, ch, l);
}

// The field's text; a drop-down list selects the item with that text.
LRESULT OnComboSetText(Combo& c, LPCWSTR text) {
    if (c.edit) {
        c.settingText = true;
        LRESULT r = SendMessageW(c.edit, WM_SETTEXT, 0, (LPARAM)text);
        c.settingText = false;
        return r;
    }
    int i = (int)SendMessageW(c.list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
    if (i < 0) return CB_ERR;
    SendMessageW(c.list, LB_SETCURSEL, (WPARAM)i, 0);
    c.shownSel = i;
    Redraw(c);
    return TRUE;
}

LRESULT OnComboGetText(const Combo& c, int size, LPWSTR out) {
    if (c.edit) return SendMessageW(c.edit, WM_GETTEXT, (WPARAM)size, (LPARAM)out);
    if (size <= 0 || !out) return 0;
    std::wstring t = ItemText(c, CurSel(c));
    size_t n = std::min<size_t>(t.size(), (size_t)size - 1);
    std::copy(t.begin(), t.begin() + (ptrdiff_t)n, out);
    out[n] = 0;
    return (LRESULT)n;
}

LRESULT OnComboGetTextLength(const Combo& c) {
    if (c.edit) return SendMessageW(c.edit, WM_GETTEXTLENGTH, 0, 0);
    return (LRESULT)ItemText(c, CurSel(c)).size();
}

// ---------------------------------------------------------------- items (CB_ messages)
LRESULT ForwardToList(const Combo& c, UINT lm, WPARAM w, LPARAM l) {
    return c.list ? SendMessageW(c.list, lm, w, l) : CB_ERR;
}

// A new item; the selection the parent heard of moves with the items after it.
LRESULT OnAddItem(Combo& c, UINT lm, WPARAM w, LPARAM l) {
    LRESULT r = ForwardToList(c, lm, w, l);
    if (r >= 0 && r <= c.shownSel) c.shownSel++;
    Redraw(c);
    return r;
}

LRESULT OnSetItemData(Combo& c, WPARAM i, LPARAM data) {
    LRESULT r = ForwardToList(c, LB_SETITEMDATA, i, data);
    Redraw(c);
    return r;
}

LRESULT OnDeleteString(Combo& c, WPARAM i) {
    LRESULT r = SendMessageW(c.list, LB_DELETESTRING, i, 0);
    if (r >= 0) {
        c.shownSel = CurSel(c);
        Redraw(c);
    }
    return r;
}

LRESULT OnResetContent(Combo& c) {
    SendMessageW(c.list, LB_RESETCONTENT, 0, 0);
    c.shownSel = -1;
    if (c.edit) {
        c.settingText = true;
        SetWindowTextW(c.edit, L"");
        c.settingText = false;
    }
    Redraw(c);
    return CB_OKAY;
}

// A selection made by the program: the parent hears nothing.
LRESULT OnSetCurSel(Combo& c, int i) {
    LRESULT r = SendMessageW(c.list, LB_SETCURSEL, (WPARAM)i, 0);
    if (i < 0 || i >= Count(c)) r = CB_ERR;
    c.shownSel = CurSel(c);
    SyncEdit(c);
    Redraw(c);
    return r;
}

LRESULT OnSelectString(Combo& c, int start, LPCWSTR text) {
    int i = (int)SendMessageW(c.list, LB_FINDSTRING, (WPARAM)start, (LPARAM)text);
    if (i < 0) return CB_ERR;
    SendMessageW(c.list, LB_SETCURSEL, (WPARAM)i, 0);
    c.shownSel = i;
    SyncEdit(c);
    Redraw(c);
    return i;
}

LRESULT OnShowDropDown(Combo& c, bool show) {
    if (show)
        (void)Drop(c);
    else
        (void)Close(c, true, false);
    return TRUE;
}

LRESULT OnGetDroppedControlRect(const Combo& c, RECT* out) {
    if (!out) return CB_ERR;
    if (Simple(c))
        GetWindowRect(c.list, out);
    else
        *out = DroppedRect(c);
    return CB_OKAY;
}

LRESULT OnGetDroppedWidth(const Combo& c) {
    RECT wr;
    GetWindowRect(c.h, &wr);
    return std::max<int>(c.droppedWidth, wr.right - wr.left);
}

LRESULT OnSetDroppedWidth(Combo& c, int width) {
    c.droppedWidth = width;
    return OnGetDroppedWidth(c);
}

// The height of the selection field (-1) or of the list's items.
LRESULT OnSetItemHeight(Combo& c, int i, LPARAM l) {
    int height = LOWORD(l);
    if (height <= 0 || height > 255) return CB_ERR;
    if (i != -1) return SendMessageW(c.list, LB_SETITEMHEIGHT, (WPARAM)i, l);
    c.fieldItemHeight = height;
    FitToField(c);
    Redraw(c);
    return CB_OKAY;
}

LRESULT OnGetItemHeight(const Combo& c, int i) {
    if (i == -1) return c.fieldItemHeight;
    return SendMessageW(c.list, LB_GETITEMHEIGHT, (WPARAM)i, 0);
}

LRESULT OnLimitText(Combo& c, WPARAM limit) {
    if (c.edit) SendMessageW(c.edit, EM_LIMITTEXT, limit, 0);
    return TRUE;
}

LRESULT OnGetEditSel(const Combo& c, DWORD* start, DWORD* end) {
    if (!c.edit) return CB_ERR;
    DWORD s = 0, e = 0;
    SendMessageW(c.edit, EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    if (start) *start = s;
    if (end) *end = e;
    return MAKELONG(std::min<DWORD>(s, 0xFFFF), std::min<DWORD>(e, 0xFFFF));
}

LRESULT OnSetEditSel(Combo& c, int start, int end) {
    if (!c.edit) return CB_ERR;
    SendMessageW(c.edit, EM_SETSEL, (WPARAM)(INT_PTR)start, (LPARAM)(INT_PTR)end);
    return TRUE;
}

LRESULT OnSetExtendedUI(Combo& c, bool on) {
    c.extendedUI = on;
    return CB_OKAY;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCCREATE) {
        OnComboNcCreate(h);
        return DefWindowProcW(h, msg, w, l);
    }
    Combo* p = FindCombo(h);
    if (!p) return DefWindowProcW(h, msg, w, l);
    Combo& c = *p;
    if (UINT lm = ListMessage(msg)) return ForwardToList(c, lm, w, l);
    switch (msg) {
    case WM_NCDESTROY:
        tavctl::FreeWindowState<Combo>(h);
        return DefWindowProcW(h, msg, w, l);
    case WM_CREATE: return OnComboCreate(c, (const CREATESTRUCTW*)l);
    case WM_DESTROY: OnComboDestroy(c); return 0;
    case WM_WINDOWPOSCHANGING:
        OnComboPosChanging(c, (WINDOWPOS*)l);
        return DefWindowProcW(h, msg, w, l);
    case WM_SIZE: Layout(c); Redraw(c); return 0;
    case WM_GETDLGCODE: return OnComboGetDlgCode(c, (const MSG*)l);
    case WM_SETFONT: OnComboSetFont(c, (HFONT)w, LOWORD(l) != 0); return 0;
    case WM_GETFONT: return (LRESULT)c.font;
    case WM_ENABLE: OnComboEnable(c, w != 0); return 0;
    case WM_CANCELMODE: (void)Close(c, false); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintCombo);
    case WM_PRINTCLIENT: Paint(c, (HDC)w); return 0;
    case WM_SETFOCUS: OnComboSetFocus(c); return 0;
    case WM_KILLFOCUS: OnComboKillFocus(c); return 0;
    case WM_COMMAND: OnComboCommand(c, (HWND)l, HIWORD(w)); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: return tavctl::SendToParent(h, msg, w, l).result;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnComboButtonDown(c, tavctl::PointOf(l)); return 0;
    case WM_MOUSEWHEEL: OnComboWheel(c, w, l); return 0;
    case WM_KEYDOWN: return FieldKey(c, false, w) ? 0 : tavctl::DefControlProc(h, msg, w, l);
    case WM_SYSKEYDOWN: return FieldKey(c, true, w) ? 0 : tavctl::DefControlProc(h, msg, w, l);
    case WM_CHAR: OnComboChar(c, w, l); return 0;
    case WM_SETTEXT: return OnComboSetText(c, (LPCWSTR)l);
    case WM_GETTEXT: return OnComboGetText(c, (int)w, (LPWSTR)l);
    case WM_GETTEXTLENGTH: return OnComboGetTextLength(c);

    case CB_ADDSTRING: return OnAddItem(c, LB_ADDSTRING, w, l);
    case CB_INSERTSTRING: return OnAddItem(c, LB_INSERTSTRING, w, l);
    case CB_SETITEMDATA: return OnSetItemData(c, w, l);
    case CB_DELETESTRING: return OnDeleteString(c, w);
    case CB_RESETCONTENT: return OnResetContent(c);
    case CB_GETCURSEL: return CurSel(c);
    case CB_SETCURSEL: return OnSetCurSel(c, (int)(INT_PTR)w);
    case CB_SELECTSTRING: return OnSelectString(c, (int)(INT_PTR)w, (LPCWSTR)l);
    case CB_SHOWDROPDOWN: return OnShowDropDown(c, w != 0);
    case CB_GETDROPPEDSTATE: return c.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: return OnGetDroppedControlRect(c, (RECT*)l);
    case CB_SETDROPPEDWIDTH: return OnSetDroppedWidth(c, (int)w);
    case CB_GETDROPPEDWIDTH: return OnGetDroppedWidth(c);
    case CB_SETITEMHEIGHT: return OnSetItemHeight(c, (int)(INT_PTR)w, l);
    case CB_GETITEMHEIGHT: return OnGetItemHeight(c, (int)(INT_PTR)w);
    case CB_LIMITTEXT: return OnLimitText(c, w);
    case CB_GETEDITSEL: return OnGetEditSel(c, (DWORD*)w, (DWORD*)l);
    case CB_SETEDITSEL: return OnSetEditSel(c, (short)LOWORD(l), (short)HIWORD(l));
    case CB_SETEXTENDEDUI: return OnSetExtendedUI(c, w != 0);
    case CB_GETEXTENDEDUI: return c.extendedUI ? TRUE : FALSE;
    case CB_GETCOMBOBOXINFO: return Info(c, (COMBOBOXINFO*)l);
    case CB_DIR: return CB_ERR;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavcombo

BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi) {
    wchar_t cls[16] = {};
    if (!IsWindow(hwndCombo) || !GetClassNameW(hwndCombo, cls, 16) || _wcsicmp(cls, WC_COMBOBOXW) != 0) return FALSE;
    tavcombo::Combo* c = tavcombo::FindCombo(hwndCombo);
    return c ? tavcombo::Info(*c, pcbi) : FALSE;
}

namespace tavctl {

bool ComboListDone(HWND combo, HWND list, bool accept) {
    tavcombo::Combo* c = IsWindow(combo) ? tavcombo::FindCombo(combo) : nullptr;
    if (!c) return IsWindow(list) != FALSE;
    if (tavcombo::Simple(*c)) {
        if (accept) (void)tavcombo::UserSelChanged(*c);
    } else {
        (void)tavcombo::Close(*c, accept);
    }
    return IsWindow(list) != FALSE;
}

void ComboListDblClk(HWND combo) {
    tavcombo::Combo* c = IsWindow(combo) ? tavcombo::FindCombo(combo) : nullptr;
    if (c && tavcombo::Simple(*c)) (void)tavcombo::NotifyCombo(*c, CBN_DBLCLK);
}

BOOL RegisterComboBox() { return RegisterControlClass(WC_COMBOBOXW, tavcombo::ComboProc); }

}  // namespace tavctl
