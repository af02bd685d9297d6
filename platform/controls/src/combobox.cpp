// The "ComboBox" window class: a selection field (an "Edit" child or a face
// of its own) and a "ComboLBox" list, always shown (CBS_SIMPLE) or dropped
// down in a popup window.
#include "controls/controls.h"
#include "controls_internal.h"
#include "listbox_internal.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace {

// State of one combo box, made in WM_NCCREATE and freed in WM_NCDESTROY. The list window owns the
// items and the selection. `shownSel` is compared with the list's selection to decide whether the
// parent must be told of a change. `edit` stays null for CBS_DROPDOWNLIST, and `list` is null
// before creation and after WM_DESTROY, so both are tested before many uses.
struct Combo {
    HWND h = nullptr;
    HWND edit = nullptr;
    HWND list = nullptr;
    HFONT font = nullptr;
    bool dropped = false;
    bool focused = false;
    bool extendedUI = false;
    // True while the combo sets its own height, so that WM_WINDOWPOSCHANGING does not take that
    // for a new dropped height.
    bool sizing = false;
    bool settingText = false;  // the combo itself changes the edit's text
    bool listHScroll = false;  // WS_HSCROLL given to the combo goes to its list
    int fieldItemHeight = 16;  // item height of the selection field
    int dropHeight = 100;      // window height asked for the dropped state
    // A minimum: the list is at least as wide as the combo, so 0 means the combo's own width.
    int droppedWidth = 0;
    int shownSel = -1;         // the selection the parent last heard of
};

Combo* FindCombo(HWND h) { return tavctl::FindWindowState<Combo>(h); }

LONG Style(const Combo& c) { return GetWindowLongW(c.h, GWL_STYLE); }
// The low two bits hold a number, not flags: CBS_DROPDOWNLIST is 3, which has the bits of both
// other kinds. Compare it whole.
UINT Kind(const Combo& c) { return (UINT)(Style(c) & 3); }
bool Simple(const Combo& c) { return Kind(c) == CBS_SIMPLE; }
bool DropList(const Combo& c) { return Kind(c) == CBS_DROPDOWNLIST; }
bool OwnerDraw(const Combo& c) { return (Style(c) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
// CBS_HASSTRINGS matters for owner-drawn combos; the others have text in any case.
bool HasStrings(const Combo& c) { return !OwnerDraw(c) || (Style(c) & CBS_HASSTRINGS); }

tavctl::Sent NotifyCombo(const Combo& c, WORD code) { return tavctl::NotifyCommand(c.h, code); }

constexpr int kEdge = 2;  // sunken edge around the field

// The item, the edge above and below it, and one pixel of space on each side. An item height of 16
// gives 16 + 4 + 2 = 22; ItemRect takes the same amounts off again, from 3 to 19.
int FieldHeight(const Combo& c) { return c.fieldItemHeight + 2 * kEdge + 2; }

RECT ButtonRect(const Combo& c) {
    RECT rc;
    GetClientRect(c.h, &rc);
    // A simple combo has no button. The empty rectangle at the right edge lets ItemRect use the
    // same sum for every kind.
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

// -1 stands both for no list and for no selection, as LB_ERR has the same value.
int CurSel(const Combo& c) { return c.list ? (int)SendMessageW(c.list, LB_GETCURSEL, 0, 0) : -1; }
int Count(const Combo& c) { return c.list ? (int)SendMessageW(c.list, LB_GETCOUNT, 0, 0) : 0; }

std::wstring ItemText(const Combo& c, int i) {
    if (i < 0 || !HasStrings(c)) return L"";
    int n = (int)SendMessageW(c.list, LB_GETTEXTLEN, (WPARAM)i, 0);
    if (n < 0) return L"";
    // LB_GETTEXT also writes a terminating zero, so the buffer has room for it and is cut back
    // afterwards.
    std::wstring s((size_t)n + 1, L'\0');
    SendMessageW(c.list, LB_GETTEXT, (WPARAM)i, (LPARAM)s.data());
    s.resize((size_t)n);
    return s;
}

void Redraw(const Combo& c) { InvalidateRect(c.h, nullptr, FALSE); }

// The edit shows the selected item's text, all of it selected.
void SyncEdit(Combo& c) {
    if (!c.edit) return;
    // The edit answers the new text with EN_UPDATE and EN_CHANGE; the flag keeps those from
    // reaching the parent as typing.
    c.settingText = true;
    SetWindowTextW(c.edit, ItemText(c, CurSel(c)).c_str());
    if (GetFocus() == c.edit) SendMessageW(c.edit, EM_SETSEL, 0, -1);
    c.settingText = false;
}

// Places the child windows inside the combo. A dropped list is a popup and gets its place in Drop
// instead. WM_SIZE can call this before the children exist, hence the tests.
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
        // Without the flag the field's height set here would be stored as the dropped height, and
        // the list would have almost no room.
        c.sizing = true;
        SetWindowPos(c.h, nullptr, 0, 0, wr.right - wr.left, FieldHeight(c),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        c.sizing = false;
    }
    // Needed even after the resize above: a window that keeps its size gets no WM_SIZE, and a
    // simple combo is not resized at all.
    Layout(c);
}

// Where the dropped list goes on the screen: below the combo, or above it
// when there is more room there.
RECT DroppedRect(const Combo& c) {
    RECT wr;
    GetWindowRect(c.h, &wr);
    const int width = std::max<int>(c.droppedWidth, wr.right - wr.left);
    const int itemH = std::max(1, (int)SendMessageW(c.list, LB_GETITEMHEIGHT, 0, 0));
    // An empty list still opens with the height of one item.
    const int n = std::max(1, Count(c));
    // The dropped height counts the field too, so the field is taken off. With 100 asked for and a
    // field of 22, 78 remain; items of 16 round that down to 64. Ten items then give 64 + 2 = 66,
    // while three items need just 48 and give 50.
    int want = std::max(itemH, c.dropHeight - (wr.bottom - wr.top));
    int need = 0;
    if (Style(c) & CBS_OWNERDRAWVARIABLE) {
        // Adding stops as soon as the wanted height is reached, which spares a long list from
        // being measured to its end.
        for (int i = 0; i < n && need < want; ++i) need += (int)SendMessageW(c.list, LB_GETITEMHEIGHT, (WPARAM)i, 0);
    } else {
        need = n * itemH;
        if (!(Style(c) & CBS_NOINTEGRALHEIGHT)) want -= want % itemH;
    }
    int hgt = std::min(want, need) + 2;  // the list's border
    // The whole screen serves as the work area if the system call fails.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int y = wr.bottom;
    // The list goes above only if it does not fit below and there is more room above. With a work
    // area from 0 to 1040, a combo from 980 to 1002 and a list of 66, 1068 is too low, so the list
    // starts at 980 - 66 = 914.
    if (y + hgt > work.bottom && wr.top - work.top > work.bottom - wr.bottom) y = wr.top - hgt;
    return RECT{wr.left, y, wr.left + width, y + hgt};
}

void Drop(Combo& c) {
    if (c.dropped || Simple(c) || !c.list) return;
    // The parent may fill the list, drop it or destroy the combo in this notification. The state
    // is therefore tested again, and the selection and the size are read afterwards.
    if (!NotifyCombo(c, CBN_DROPDOWN).alive || c.dropped || !c.list) return;
    // The selection at opening, which Close puts back on a cancel.
    c.shownSel = CurSel(c);
    RECT r = DroppedRect(c);
    c.dropped = true;
    SetWindowPos(c.list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int sel = CurSel(c);
    // Moving the caret to the selected item also scrolls it into view.
    if (sel >= 0) SendMessageW(c.list, LB_SETCARETINDEX, (WPARAM)sel, 0);
    // With the capture the list also gets clicks outside itself and can close on them.
    SetCapture(c.list);
    Redraw(c);
}

// Closes the list. `accept` says whether the highlighted item stands (the
// user chose it) or the selection goes back to what it was.
void Close(Combo& c, bool accept, bool notifyEnd = true) {
    if (!c.dropped) return;
    // Cleared before the first notification, so that a Close called from within the parent's
    // answer, or by a loss of focus, returns at once.
    c.dropped = false;
    // The parent may destroy the combo box in answer to any notification.
    if (notifyEnd && !NotifyCombo(c, accept ? CBN_SELENDOK : CBN_SELENDCANCEL).alive) return;
    if (!c.list) return;
    // The old selection is back before CBN_CLOSEUP, so a parent that reads it there sees the final
    // state.
    if (!accept && CurSel(c) != c.shownSel) SendMessageW(c.list, LB_SETCURSEL, (WPARAM)c.shownSel, 0);
    // Released only if the list still holds it; another window may have taken the capture since.
    if (GetCapture() == c.list) ReleaseCapture();
    SetWindowPos(c.list, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    Redraw(c);
    if (!NotifyCombo(c, CBN_CLOSEUP).alive) return;
    // CBN_SELCHANGE comes after CBN_CLOSEUP, and only for a real change. A cancel has already made
    // the two equal.
    if (accept && CurSel(c) != c.shownSel) {
        c.shownSel = CurSel(c);
        SyncEdit(c);
        Redraw(c);
        (void)NotifyCombo(c, CBN_SELCHANGE);
    }
}

// The selection moved by the user (keys on the field or a click in a
// simple combo's list): the field follows and the parent hears of it.
void UserSelChanged(Combo& c) {
    int sel = CurSel(c);
    if (sel == c.shownSel) return;
    // Stored before the parent is told, so that a nested call finds nothing left to report.
    c.shownSel = sel;
    SyncEdit(c);
    Redraw(c);
    (void)NotifyCombo(c, CBN_SELCHANGE);
}

// Keys the field handles itself (from the combo or its edit); TRUE when used.
bool FieldKey(Combo& c, UINT msg, WPARAM vk) {
    const bool alt = msg == WM_SYSKEYDOWN;
    // F4 and Alt with an arrow toggle the list. In the extended interface a plain Down opens it
    // too, but once it is open Down moves the selection again.
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP)) || (c.extendedUI && !c.dropped && vk == VK_DOWN)) {
        if (Simple(c)) return false;
        if (c.dropped)
            Close(c, true);
        else
            Drop(c);
        // Closing or dropping notifies the parent, and c may be gone by now. Neither this code nor
        // its callers touch it after a key was used.
        return true;
    }
    if (alt) return false;
    if (c.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        Close(c, vk == VK_RETURN);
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
    // The key counts as used even when there is nothing to move through.
    if (!c.list || Count(c) == 0) return true;
    int sel = CurSel(c), n = Count(c);
    // The answer is the number of items in view. One less keeps an item of the old page visible.
    int page = std::max(1, (int)SendMessageW(c.list, LB_GETLISTBOXINFO, 0, 0) - 1);
    // The target may leave the range here and is clamped below. With six items in view the page is
    // 5, so Page Down from item 8 of 10 aims at 13 and lands on 9. With nothing selected, Up and
    // Down both go to item 0.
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
    UserSelChanged(c);
    return true;
}

// Type-ahead on a drop-down list field: the list finds the item.
void FieldChar(Combo& c, WPARAM ch) {
    // Control characters such as Enter and Escape are not search text.
    if (!c.list || ch < 0x20) return;
    SendMessageW(c.list, WM_CHAR, ch, 0);
    // While the list is dropped the parent is not told yet; Close does that if the choice stands.
    if (!c.dropped) UserSelChanged(c);
}

// The edit's text changed by typing: a dropped list shows the first item it starts.
void EditTyped(Combo& c) {
    if (!c.dropped || !c.edit) return;
    int n = GetWindowTextLengthW(c.edit);
    std::wstring s((size_t)n + 1, L'\0');
    GetWindowTextW(c.edit, s.data(), n + 1);
    s.resize((size_t)n);
    // Starting from -1 searches from the top of the list. Only the caret moves to the match: the
    // selection and the typed text stay as they are.
    int i = s.empty() ? -1 : (int)SendMessageW(c.list, LB_FINDSTRING, (WPARAM)-1, (LPARAM)s.c_str());
    if (i >= 0) SendMessageW(c.list, LB_SETCARETINDEX, (WPARAM)i, 0);
}

// The combo box's field: keys that work the list, and the dialog codes.
LRESULT CALLBACK FieldSubclass(HWND e, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    HWND ch = GetParent(e);
    Combo* c = ch ? FindCombo(ch) : nullptr;
    // The edit can go before the combo does. Clearing the handle stops the combo from sending to a
    // dead window, and a subclass must be removed before its window is gone.
    if (msg == WM_NCDESTROY) {
        if (c && c->edit == e) c->edit = nullptr;
        RemoveWindowSubclass(e, FieldSubclass, 0);
        return DefSubclassProc(e, msg, w, l);
    }
    if (!c || c->edit != e) return DefSubclassProc(e, msg, w, l);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (FieldKey(*c, msg, w)) return 0;
        break;
    case WM_CHAR:
        if (c->dropped && (w == L'\r' || w == 0x1B)) return 0;
        break;
    case WM_GETDLGCODE: {
        LRESULT r = DefSubclassProc(e, msg, w, l);
        const MSG* m = (const MSG*)l;
        // While the list is open, Enter and Escape belong to it. Without this a dialog would press
        // its default button or close itself instead.
        if (c->dropped && m && (m->message == WM_KEYDOWN) && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            r |= DLGC_WANTMESSAGE;
        return r | DLGC_WANTARROWS;
    }
    }
    return DefSubclassProc(e, msg, w, l);
}

void Create(Combo& c, const CREATESTRUCTW* cs) {
    const LONG st = Style(c);
    // The height given at creation is that of the dropped state. It must be saved before the
    // window is shrunk to the field below.
    c.dropHeight = cs->cy;
    DWORD lbStyle = LBS_COMBOBOX | LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
    lbStyle |= (DWORD)(st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));  // the same bits
    if (st & CBS_SORT) lbStyle |= LBS_SORT;
    if (st & CBS_HASSTRINGS) lbStyle |= LBS_HASSTRINGS;
    if (st & CBS_DISABLENOSCROLL) lbStyle |= LBS_DISABLENOSCROLL;
    // Heights are rounded to whole items in DroppedRect, so the list must not adjust itself as
    // well.
    lbStyle |= LBS_NOINTEGRALHEIGHT;
    if (c.listHScroll) lbStyle |= WS_HSCROLL;
    if (Simple(c)) {
        c.list = CreateWindowExW(0, TAV_COMBOLBOX_CLASS, L"", WS_CHILD | WS_VISIBLE | lbStyle, 0, 0, 0, 0, c.h,
                                 (HMENU)(INT_PTR)tavctl::kComboListId, nullptr, c.h);
    } else {
        // The popup is owned by the top-level window, which keeps it above that window. A combo
        // that is itself top-level gives it no owner.
        HWND owner = GetAncestor(c.h, GA_ROOT);
        c.list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TAV_COMBOLBOX_CLASS, L"", WS_POPUP | lbStyle, 0, 0,
                                 100, 100, owner == c.h ? nullptr : owner, nullptr, nullptr, c.h);
    }
    // The selection field's height: the font's, or what the owner measures.
    HDC dc = GetDC(c.h);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(c.h, dc);
    // No font has been set yet, so this is the height of the default one; WM_SETFONT works it out
    // again for combos that are not owner-drawn.
    c.fieldItemHeight = std::max<int>(1, tm.tmHeight);
    if (OwnerDraw(c)) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = (UINT)GetDlgCtrlID(c.h);
        // Item -1 asks for the selection field rather than an item of the list. The font's height
        // is offered as the default, and the answer is held to 1 to 255, the range
        // CB_SETITEMHEIGHT accepts.
        mis.itemID = (UINT)-1;
        mis.itemWidth = (UINT)cs->cx;
        mis.itemHeight = (UINT)c.fieldItemHeight;
        HWND parent = GetParent(c.h);
        if (parent) SendMessageW(parent, WM_MEASUREITEM, mis.CtlID, (LPARAM)&mis);
        c.fieldItemHeight = (int)std::clamp<UINT>(mis.itemHeight, 1, 255);
    }
    if (!DropList(c)) {
        DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT | ES_NOHIDESEL;
        if (st & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
        if (st & CBS_UPPERCASE) es |= ES_UPPERCASE;
        if (st & CBS_LOWERCASE) es |= ES_LOWERCASE;
        if (st & CBS_OEMCONVERT) es |= ES_OEMCONVERT;
        c.edit = CreateWindowExW(0, L"Edit", L"", es, 0, 0, 0, 0, c.h, (HMENU)(INT_PTR)tavctl::kComboEditId, nullptr,
                                 nullptr);
        if (c.edit) SetWindowSubclass(c.edit, FieldSubclass, 0, 0);
    }
    if (!Simple(c)) {
        c.sizing = true;
        SetWindowPos(c.h, nullptr, 0, 0, cs->cx, FieldHeight(c), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        c.sizing = false;
    }
    Layout(c);
}

// Draws the field, its edge and the button. The text is drawn here just for CBS_DROPDOWNLIST; in
// the other kinds the edit paints it.
void Paint(Combo& c, HDC dc) {
    RECT rc;
    GetClientRect(c.h, &rc);
    const bool enabled = IsWindowEnabled(c.h);
    HWND parent = GetParent(c.h);
    HFONT oldFont = c.font ? (HFONT)SelectObject(dc, c.font) : nullptr;
    // The default colours go in first, because the parent may replace them when it is asked for
    // the brush.
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH bg = nullptr;
    const UINT ask = enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
    if (parent) bg = (HBRUSH)SendMessageW(parent, ask, (WPARAM)dc, (LPARAM)c.h);
    if (!bg) bg = GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    // In a simple combo the rest of the window belongs to the list.
    RECT field{0, 0, rc.right, Simple(c) ? FieldHeight(c) : rc.bottom};
    FillRect(dc, &field, bg);
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
    if (!Simple(c)) {
        RECT b = ButtonRect(c);
        UINT state = DFCS_SCROLLCOMBOBOX | (c.dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE);
        DrawFrameControl(dc, &b, DFC_SCROLL, state);
    }
    if (DropList(c)) {
        RECT r = ItemRect(c);
        const int sel = CurSel(c);
        const bool hot = c.focused && !c.dropped && enabled;
        if (OwnerDraw(c)) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_COMBOBOX;
            dis.CtlID = (UINT)GetDlgCtrlID(c.h);
            // With no selection this becomes (UINT)-1, which tells the owner that the field is
            // empty.
            dis.itemID = (UINT)sel;
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = ODS_COMBOBOXEDIT | (hot ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            dis.hwndItem = c.h;
            dis.hDC = dc;
            dis.rcItem = r;
            dis.itemData = sel >= 0 ? (ULONG_PTR)SendMessageW(c.list, LB_GETITEMDATA, (WPARAM)sel, 0) : 0;
            if (parent) {
                // The owner may select fonts or change colours; the saved state keeps that out of
                // the drawing that follows.
                int saved = SaveDC(dc);
                SendMessageW(parent, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
                RestoreDC(dc, saved);
            }
        } else {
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
        }
    }
    if (oldFont) SelectObject(dc, oldFont);
}

BOOL Info(const Combo& c, COMBOBOXINFO* info) {
    // The caller must set cbSize; any other size is refused and nothing is written.
    if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
    info->rcItem = ItemRect(c);
    info->rcButton = ButtonRect(c);
    info->stateButton = Simple(c) ? STATE_SYSTEM_INVISIBLE : (c.dropped ? STATE_SYSTEM_PRESSED : 0);
    info->hwndCombo = c.h;
    // Without an edit the combo itself serves as the item window.
    info->hwndItem = c.edit ? c.edit : c.h;
    info->hwndList = c.list;
    return TRUE;
}

// LB_ messages that answer CB_ messages one to one.
UINT ListMessage(UINT msg) {
    switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT: return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT: return LB_SETHORIZONTALEXTENT;
    case CB_INITSTORAGE: return LB_INITSTORAGE;
    case CB_SETLOCALE: return LB_SETLOCALE;
    case CB_GETLOCALE: return LB_GETLOCALE;
    }
    // 0 means the message is not simply passed on. Messages that delete or select items are
    // missing above because ComboProc must also update shownSel for them.
    return 0;
}

// Window procedure of the combo. Any call that notifies the parent may end in WM_NCDESTROY and
// free the state, so such calls come last in their branch or are followed by a check.
LRESULT CALLBACK ComboProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Combo* p = FindCombo(h);
    if (msg == WM_NCCREATE) {
        auto* c = &tavctl::WindowState<Combo>(h);
        c->h = h;
        // Scroll bar styles are the list's: the combo itself has no bars.
        LONG st = GetWindowLongW(h, GWL_STYLE);
        c->listHScroll = (st & WS_HSCROLL) != 0;
        // The bits are removed before the window is shown, so no bars appear on the combo.
        // WS_VSCROLL need not be remembered, since the list gets it in any case.
        if (st & (WS_VSCROLL | WS_HSCROLL)) SetWindowLongW(h, GWL_STYLE, st & ~(WS_VSCROLL | WS_HSCROLL));
        return DefWindowProcW(h, msg, w, l);
    }
    if (!p) return DefWindowProcW(h, msg, w, l);
    Combo& c = *p;
    if (UINT lm = ListMessage(msg)) {
        if (!c.list) return CB_ERR;
        LRESULT r = SendMessageW(c.list, lm, w, l);
        // An item added at or before the known selection pushes it down by one: with 3 selected,
        // an insertion at 1 makes it 4. Without this the next comparison would report a change the
        // user never made. A value of -1 stays, as r is at least 0 here.
        if ((msg == CB_ADDSTRING || msg == CB_INSERTSTRING) && r >= 0 && r <= c.shownSel) c.shownSel++;
        if (msg == CB_ADDSTRING || msg == CB_INSERTSTRING || msg == CB_SETITEMDATA) Redraw(c);
        return r;
    }
    switch (msg) {
    case WM_NCDESTROY:
        tavctl::FreeWindowState<Combo>(h);
        return DefWindowProcW(h, msg, w, l);
    case WM_CREATE:
        Create(c, (const CREATESTRUCTW*)l);
        // -1 makes the creation of the window fail; a combo cannot work without its list.
        return c.list ? 0 : -1;
    case WM_DESTROY:
        if (c.dropped && GetCapture() == c.list) ReleaseCapture();
        c.dropped = false;
        // A popup is not a child, so it does not go with the combo by itself. The list of a simple
        // combo is a child and does.
        if (c.list && !Simple(c)) DestroyWindow(c.list);
        c.list = nullptr;
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* wp = (WINDOWPOS*)l;
        // A height set from outside means the dropped state; the window itself keeps the field's
        // height. Asking for 200 stores 200 and leaves the window at, say, 22.
        if (!c.sizing && !Simple(c) && !(wp->flags & SWP_NOSIZE)) {
            c.dropHeight = wp->cy;
            wp->cy = FieldHeight(c);
        }
        return DefWindowProcW(h, msg, w, l);
    }
    case WM_SIZE:
        Layout(c);
        Redraw(c);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT r = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const MSG* m = (const MSG*)l;
        if (c.dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            r |= DLGC_WANTMESSAGE;
        return r;
    }
    case WM_SETFONT:
        c.font = (HFONT)w;
        if (c.edit) SendMessageW(c.edit, WM_SETFONT, w, 0);
        if (c.list) SendMessageW(c.list, WM_SETFONT, w, 0);
        // An owner-drawn field keeps the height its owner measured, whatever the font.
        if (!OwnerDraw(c)) {
            c.fieldItemHeight = std::max<int>(1, tavctl::WindowFontMetrics(h, c.font).tmHeight);
            FitToField(c);
        }
        if (LOWORD(l)) Redraw(c);
        return 0;
    case WM_GETFONT:
        return (LRESULT)c.font;
    case WM_ENABLE:
        if (c.edit) EnableWindow(c.edit, (BOOL)w);
        if (c.list) EnableWindow(c.list, (BOOL)w);
        if (!w) Close(c, false);
        Redraw(c);
        return 0;
    case WM_CANCELMODE:
        Close(c, false);
        return 0;
    case WM_ERASEBKGND:
        // Nothing is erased, since Paint fills the field itself; erasing first would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(c, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(c, (HDC)w);
        return 0;
    case WM_SETFOCUS:
        // The focus goes on to the edit, whose EN_SETFOCUS then tells the parent, so nothing is
        // sent here.
        if (c.edit) {
            SetFocus(c.edit);
            return 0;
        }
        c.focused = true;
        Redraw(c);
        (void)NotifyCombo(c, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // This is just the focus passing from the combo to its edit. The real loss is reported by
        // EN_KILLFOCUS.
        if (c.edit) return 0;
        c.focused = false;
        Close(c, false);
        Redraw(c);
        (void)NotifyCombo(c, CBN_KILLFOCUS);
        return 0;
    case WM_COMMAND:
        if ((HWND)l == c.edit && c.edit) {
            switch (HIWORD(w)) {
            case EN_SETFOCUS:
                c.focused = true;
                SendMessageW(c.edit, EM_SETSEL, 0, -1);
                (void)NotifyCombo(c, CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                // If the focus went to the combo itself, WM_SETFOCUS hands it back to the edit,
                // and for the parent it was never lost.
                if (GetFocus() != h) {
                    c.focused = false;
                    Close(c, false);
                    (void)NotifyCombo(c, CBN_KILLFOCUS);
                }
                break;
            case EN_CHANGE:
                if (!c.settingText) {
                    EditTyped(c);
                    (void)NotifyCombo(c, CBN_EDITCHANGE);
                }
                break;
            case EN_UPDATE:
                if (!c.settingText) (void)NotifyCombo(c, CBN_EDITUPDATE);
                break;
            }
        }
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
        // The children ask the combo for their colours; the combo's parent is the one to decide.
        HWND parent = GetParent(h);
        return parent ? SendMessageW(parent, msg, w, l) : 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (!c.focused) SetFocus(c.edit ? c.edit : h);
        // The focus change notifies the parent, which may have destroyed the combo. c must not be
        // used in that case.
        if (!IsWindow(h)) return 0;
        RECT b = ButtonRect(c);
        // A drop-down list opens from a click anywhere on it; a combo with an edit opens from its
        // button alone.
        if (!Simple(c) && (DropList(c) || PtInRect(&b, pt))) {
            if (c.dropped)
                Close(c, false);
            else
                Drop(c);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (!c.dropped && c.list && Count(c) > 0) {
            int sel = CurSel(c);
            // One item for each wheel message, however large its delta. The clamp also turns no
            // selection into a valid item: -1 becomes 0 in both directions.
            int to = std::clamp(GET_WHEEL_DELTA_WPARAM(w) > 0 ? sel - 1 : sel + 1, 0, Count(c) - 1);
            SendMessageW(c.list, LB_SETCURSEL, (WPARAM)to, 0);
            UserSelChanged(c);
        } else if (c.list) {
            SendMessageW(c.list, msg, w, l);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (FieldKey(c, msg, w)) return 0;
        break;
    case WM_CHAR:
        if (DropList(c)) FieldChar(c, w);
        else if (c.edit) SendMessageW(c.edit, msg, w, l);
        return 0;
    case WM_SETTEXT:
        // Text set by the program is not typing, so the parent gets no CBN_EDITCHANGE.
        if (c.edit) {
            c.settingText = true;
            LRESULT r = SendMessageW(c.edit, WM_SETTEXT, w, l);
            c.settingText = false;
            return r;
        } else {
            // Without an edit the text is that of the selected item, so setting it means selecting
            // the item with exactly this text. It fails if there is none.
            int i = (int)SendMessageW(c.list, LB_FINDSTRINGEXACT, (WPARAM)-1, l);
            if (i < 0) return CB_ERR;
            SendMessageW(c.list, LB_SETCURSEL, (WPARAM)i, 0);
            c.shownSel = i;
            Redraw(c);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (c.edit) return SendMessageW(c.edit, msg, w, l);
        std::wstring t = ItemText(c, CurSel(c));
        if (msg == WM_GETTEXTLENGTH) return (LRESULT)t.size();
        if (w == 0 || !l) return 0;
        // w counts the terminating zero. A buffer of 4 gets three characters of a longer text and
        // the zero.
        size_t n = std::min<size_t>(t.size(), (size_t)w - 1);
        std::copy(t.begin(), t.begin() + (ptrdiff_t)n, (wchar_t*)l);
        ((wchar_t*)l)[n] = 0;
        return (LRESULT)n;
    }

    // ------------------------------------------------------------ CB_ messages
    case CB_DELETESTRING: {
        LRESULT r = SendMessageW(c.list, LB_DELETESTRING, w, l);
        if (r >= 0) {
            // Read again from the list: deleting can move the selection up or remove it.
            c.shownSel = CurSel(c);
            Redraw(c);
        }
        return r;
    }
    case CB_RESETCONTENT:
        SendMessageW(c.list, LB_RESETCONTENT, 0, 0);
        c.shownSel = -1;
        if (c.edit) {
            c.settingText = true;
            SetWindowTextW(c.edit, L"");
            c.settingText = false;
        }
        Redraw(c);
        return CB_OKAY;
    case CB_GETCURSEL:
        return CurSel(c);
    case CB_SETCURSEL: {
        int i = (int)(INT_PTR)w;
        LRESULT r = SendMessageW(c.list, LB_SETCURSEL, w, 0);
        // An index outside the list, -1 included, clears the selection and answers CB_ERR,
        // although the clearing itself worked.
        if (i < 0 || i >= Count(c)) r = CB_ERR;
        // A selection made by the program is taken as known at once, so it brings no
        // CBN_SELCHANGE.
        c.shownSel = CurSel(c);
        SyncEdit(c);
        Redraw(c);
        return r;
    }
    case CB_SELECTSTRING: {
        // The search begins after item w, so -1 starts it at the top.
        int i = (int)SendMessageW(c.list, LB_FINDSTRING, w, l);
        if (i < 0) return CB_ERR;
        SendMessageW(c.list, LB_SETCURSEL, (WPARAM)i, 0);
        c.shownSel = i;
        SyncEdit(c);
        Redraw(c);
        return i;
    }
    // Closing this way keeps the highlighted item but leaves out CBN_SELENDOK, as no user ended
    // the selection.
    case CB_SHOWDROPDOWN:
        if (w)
            Drop(c);
        else
            Close(c, true, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (!l) return CB_ERR;
        if (Simple(c)) {
            RECT r;
            GetWindowRect(c.list, &r);
            *(RECT*)l = r;
        } else {
            *(RECT*)l = DroppedRect(c);
        }
        return CB_OKAY;
    case CB_SETDROPPEDWIDTH: {
        c.droppedWidth = (int)w;
        RECT wr;
        GetWindowRect(h, &wr);
        return std::max<int>(c.droppedWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDWIDTH: {
        RECT wr;
        GetWindowRect(h, &wr);
        return std::max<int>(c.droppedWidth, wr.right - wr.left);
    }
    case CB_SETITEMHEIGHT: {
        int hgt = LOWORD(l);
        if (hgt <= 0 || hgt > 255) return CB_ERR;
        // -1 means the selection field, whose new height also resizes the window; other values are
        // for the list.
        if ((int)(INT_PTR)w == -1) {
            c.fieldItemHeight = hgt;
            FitToField(c);
            Redraw(c);
            return CB_OKAY;
        }
        return SendMessageW(c.list, LB_SETITEMHEIGHT, w, l);
    }
    case CB_GETITEMHEIGHT:
        if ((int)(INT_PTR)w == -1) return c.fieldItemHeight;
        return SendMessageW(c.list, LB_GETITEMHEIGHT, w, 0);
    case CB_LIMITTEXT:
        if (c.edit) SendMessageW(c.edit, EM_LIMITTEXT, w, 0);
        return TRUE;
    case CB_GETEDITSEL: {
        if (!c.edit) return CB_ERR;
        DWORD s = 0, e = 0;
        SendMessageW(c.edit, EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
        if (w) *(DWORD*)w = s;
        if (l) *(DWORD*)l = e;
        // The packed result has 16 bits for each end, so larger positions show as 65535. The
        // pointers get the full values.
        return MAKELONG(std::min<DWORD>(s, 0xFFFF), std::min<DWORD>(e, 0xFFFF));
    }
    case CB_SETEDITSEL:
        if (!c.edit) return CB_ERR;
        // The casts through short keep the sign: a high word of 0xFFFF becomes -1, and 0 to -1
        // selects the whole text.
        SendMessageW(c.edit, EM_SETSEL, (WPARAM)(INT_PTR)(short)LOWORD(l), (LPARAM)(INT_PTR)(short)HIWORD(l));
        return TRUE;
    case CB_SETEXTENDEDUI:
        c.extendedUI = w != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return c.extendedUI ? TRUE : FALSE;
    case CB_GETCOMBOBOXINFO:
        return Info(c, (COMBOBOXINFO*)l);
    case CB_DIR:
        return CB_ERR;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

BOOL GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi) {
    wchar_t cls[16] = {};
    // The class is checked before the state is looked up, since another window has no Combo to
    // find. A name longer than 15 characters is cut, and then it cannot match.
    if (!IsWindow(hwndCombo) || !GetClassNameW(hwndCombo, cls, 16) || _wcsicmp(cls, WC_COMBOBOXW) != 0) return FALSE;
    Combo* c = FindCombo(hwndCombo);
    return c ? Info(*c, pcbi) : FALSE;
}

namespace tavctl {

// Ends a choice made in the list. A simple combo has nothing to close, so accepting just reports
// the new selection and a cancel does nothing. In the other kinds Close does the reporting.
void ComboListDone(HWND combo, bool accept) {
    Combo* c = IsWindow(combo) ? FindCombo(combo) : nullptr;
    if (!c) return;
    if (Simple(*c)) {
        if (accept) UserSelChanged(*c);
        return;
    }
    Close(*c, accept);
}

// Only a simple combo passes the double click on.
void ComboListDblClk(HWND combo) {
    Combo* c = IsWindow(combo) ? FindCombo(combo) : nullptr;
    if (c && Simple(*c)) (void)NotifyCombo(*c, CBN_DBLCLK);
}

BOOL RegisterComboBox() { return RegisterControlClass(WC_COMBOBOXW, ComboProc); }

}  // namespace tavctl
