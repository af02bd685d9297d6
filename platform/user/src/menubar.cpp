// Menu bars in the non-client area of windows, and the system menu.
#include "platform/user/src/menu_internal.h"
#include "platform/user/src/nonclient.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>

using namespace tuser;

namespace tuser::menus {

// Lays out, paints and hit-tests the menu bar between a window's caption and its client area, and
// keeps a system menu per window. The starting point is the menu handle in the window's id field:
// Layout measures a fresh snapshot of its items into rows, BarHeight and BarRect turn the row
// count into space, and LayoutBar yields the item rectangles for painting and hit tests. FitBar
// takes the space from the client area and records the height, which DrawMenuBar compares later to
// decide whether the frame must be computed again.
HFONT MenuFont() {
    static HFONT font = [] {
        NONCLIENTMETRICSW n{};
        n.cbSize = sizeof(n);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(n), &n, 0);
        return CreateFontIndirectW(&n.lfMenuFont);
    }();
    return font;
}

// "&Close\tAlt+F4" gives the label "&Close" and the shortcut "Alt+F4". Without a separator the
// whole text is the label and the shortcut comes back empty; a caller that needs no shortcut
// passes null.
void SplitText(const std::wstring& text, std::wstring* label, std::wstring* shortcut) {
    size_t tab = text.find(L'\t');
    if (tab == std::wstring::npos) tab = text.find(L'\b');  // right-aligned text of old menus
    *label = text.substr(0, tab);
    if (shortcut) *shortcut = tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

// A doubled ampersand stands for a literal one and is stepped over as a pair, so "Save && E&xit"
// answers X and "R&&D" answers 0. The loop stops one short of the end, so a trailing ampersand
// names nothing.
wchar_t Mnemonic(const std::wstring& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return (wchar_t)std::towupper(text[i + 1]);
    }
    return 0;
}

namespace {

// The id field holds a menu handle for windows without the child style, so children are turned
// away before the cast. The IsMenu test drops a handle whose menu was destroyed while still
// attached.
HMENU BarMenu(const Window* w) {
    if (!w || IsChildStyle(w) || !w->id) return nullptr;
    HMENU m = (HMENU)w->id;
    return IsMenu(m) ? m : nullptr;
}

// One less than the system metric because BarHeight adds a single line under all the rows: with a
// metric of 20, one row makes a bar of 20 pixels and two rows make 39.
int RowHeight() { return Metric(SM_CYMENU) - 1; }

// Width of a bar item.
int ItemWidth(HWND owner, HDC dc, const ItemView& it) {
    if (it.type & MFT_OWNERDRAW) {
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
        // The owner's handler runs inside the layout. No caller may hold g_sysLock here, since a
        // handler that asks for the system menu would take the same non-recursive mutex again.
        if (owner) SendMessageW(owner, WM_MEASUREITEM, 0, (LPARAM)&mis);
        return (int)mis.itemWidth + 8;
    }
    if (it.type & MFT_BITMAP) {
        BITMAP bm{};
        // The 8 extra pixels are 4 on either side; PaintBar draws the bitmap at left + 4 to match.
        if (it.bitmap && GetObjectW(it.bitmap, sizeof(bm), &bm)) return bm.bmWidth + 8;
        return 16;
    }
    if (it.type & MFT_SEPARATOR) return 8;
    std::wstring label;
    SplitText(it.text, &label, nullptr);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, label.c_str(), (int)label.size(), &r, DT_SINGLELINE | DT_CALCRECT);
    return (r.right - r.left) + 14;
}

// Lays the items out in rows starting at (left, top) within `width`; the
// number of rows through *rows.
std::vector<Placed> Layout(HMENU menu, HWND owner, int left, int top, int width, int* rows) {
    std::vector<ItemView> items;
    std::vector<Placed> out;
    *rows = 1;
    if (!Snapshot(menu, &items)) return out;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    const int rowH = RowHeight();
    int x = left, y = top;
    size_t rowStart = 0;
    auto finishRow = [&](size_t end) {
        // Right-justified items and those after them go to the row's end.
        size_t from = end;
        // With a width of 200 and items of 40, 50 and 30, the second right-justified, the row ends
        // at 120. The shift is 80, so the second item moves to 120..170 and the third to 170..200.
        for (size_t i = rowStart; i < end; ++i)
            if (out[i].item.type & MFT_RIGHTJUSTIFY) {
                from = i;
                break;
            }
        if (from < end) {
            int shift = left + width - out[end - 1].rc.right;
            if (shift > 0)
                for (size_t i = from; i < end; ++i) OffsetRect(&out[i].rc, shift, 0);
        }
    };
    for (size_t i = 0; i < items.size(); ++i) {
        int cx = ItemWidth(owner, dc, items[i]);
        bool brk = (items[i].type & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0;
        // The first item of a row never wraps, even when it is wider than the bar; otherwise an
        // empty row would come before it.
        if (i > rowStart && (brk || x + cx > left + width)) {
            finishRow(i);
            rowStart = i;
            x = left;
            y += rowH;
            ++*rows;
        }
        Placed p;
        // The move empties the text of the source item, so its width and break flags are read
        // above.
        p.item = std::move(items[i]);
        p.rc = RECT{x, y, x + cx, y + rowH};
        out.push_back(std::move(p));
        x += cx;
    }
    finishRow(out.size());
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

RECT BarRectFor(Window* w, int windowWidth, int height) {
    int b = FrameThickness(w);
    int top = b + CaptionHeight(w);
    return RECT{b, top, windowWidth - b, top + height};
}

// Guards both maps below. Menus are destroyed after it is released.
std::mutex g_sysLock;
std::map<HWND, HMENU> g_sysMenus;
std::map<HWND, int> g_barHeights;  // as the last WM_NCCALCSIZE laid the frame out

// All commands start out enabled here; UpdateSystemMenu in the tracking code grays them to suit
// the window each time the menu opens.
HMENU StandardSystemMenu() {
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, SC_RESTORE, L"&Restore");
    AppendMenuW(m, MF_STRING, SC_MOVE, L"&Move");
    AppendMenuW(m, MF_STRING, SC_SIZE, L"&Size");
    AppendMenuW(m, MF_STRING, SC_MINIMIZE, L"Mi&nimize");
    AppendMenuW(m, MF_STRING, SC_MAXIMIZE, L"Ma&ximize");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m, MF_STRING, SC_CLOSE, L"&Close\tAlt+F4");
    SetMenuDefaultItem(m, SC_CLOSE, FALSE);
    return m;
}

}  // namespace

// A menu with no items still counts as one row. The width is raised to at least 1, where each item
// ends up on a row of its own.
int BarHeight(Window* w, int width) {
    HMENU m = BarMenu(w);
    if (!m) return 0;
    int rows = 1;
    Layout(m, w->handle, 0, 0, std::max(width, 1), &rows);
    return rows * RowHeight() + 1;
}

RECT BarRect(Window* w) {
    HMENU m = BarMenu(w);
    if (!m) return RECT{0, 0, 0, 0};
    int cx = w->rcWindow.right - w->rcWindow.left;
    int b = FrameThickness(w);
    return BarRectFor(w, cx, BarHeight(w, cx - 2 * b));
}

std::vector<Placed> LayoutBar(Window* w) {
    HMENU m = BarMenu(w);
    if (!m) return {};
    RECT bar = BarRect(w);
    int rows = 1;
    std::vector<Placed> items = Layout(m, w->handle, bar.left, bar.top, bar.right - bar.left, &rows);
    // A right-to-left window's bar runs from its right end.
    if (IsMirrored(w)) {
        const int cx = w->rcWindow.right - w->rcWindow.left;
        // In a window 300 wide, an item at 10..50 moves to 250..290. The bar's own rectangle has
        // equal margins on both sides and needs no such change.
        for (Placed& p : items) p.rc = RECT{cx - p.rc.right, p.rc.top, cx - p.rc.left, p.rc.bottom};
    }
    return items;
}

void PaintBar(Window* w, HDC hdc) {
    HMENU m = BarMenu(w);
    if (!m || (w->style & WS_MINIMIZE)) return;
    RECT bar = BarRect(w);
    if (IsRectEmpty(&bar)) return;
    std::vector<Placed> items = LayoutBar(w);
    // The matching RestoreDC undoes the clip, font, text colour and background mode together,
    // which also takes the shared menu font out of the DC.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, bar.left, bar.top, bar.right, bar.bottom);
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_MENUBAR));
    // This is the extra line that BarHeight adds below the last row.
    RECT line{bar.left, bar.bottom - 1, bar.right, bar.bottom};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_3DFACE));
    SelectObject(hdc, MenuFont());
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemView& it = items[i].item;
        RECT rc = items[i].rc;
        bool hilite = (it.state & MFS_HILITE) != 0;
        bool grayed = (it.state & MFS_GRAYED) != 0;
        if (it.type & MFT_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, ODA_DRAWENTIRE, 0, (HWND)m, hdc, rc, it.data};
            if (hilite) dis.itemState |= ODS_SELECTED;
            if (grayed) dis.itemState |= ODS_GRAYED | ODS_DISABLED;
            if (it.state & MFS_CHECKED) dis.itemState |= ODS_CHECKED;
            SendMessageW(w->handle, WM_DRAWITEM, 0, (LPARAM)&dis);
            continue;
        }
        if (hilite) FillRect(hdc, &rc, GetSysColorBrush(COLOR_MENUHILIGHT));
        if (it.type & MFT_SEPARATOR) continue;
        if (it.type & MFT_BITMAP) {
            BITMAP bm{};
            if (it.bitmap && GetObjectW(it.bitmap, sizeof(bm), &bm)) {
                HDC mem = CreateCompatibleDC(hdc);
                HGDIOBJ o = SelectObject(mem, it.bitmap);
                BitBlt(hdc, rc.left + 4, rc.top + (rc.bottom - rc.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0,
                       0, SRCCOPY);
                SelectObject(mem, o);
                DeleteDC(mem);
            }
            continue;
        }
        std::wstring label;
        SplitText(it.text, &label, nullptr);
        // Gray wins over the highlight, so a selected disabled item keeps its gray text on the
        // highlight colour.
        SetTextColor(hdc, GetSysColor(grayed ? COLOR_GRAYTEXT : hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        DrawTextW(hdc, label.c_str(), (int)label.size(), &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    RestoreDC(hdc, saved);
}

void RedrawBar(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || !BarMenu(w) || !ReallyVisible(w)) return;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    // LayoutBar has already mirrored the item rectangles, and a mirrored DC would turn them round
    // a second time.
    SetLayout(hdc, 0);  // the standard non-client parts are not mirrored
    PaintBar(w, hdc);
    ReleaseDC(hwnd, hdc);
}

void FitBar(Window* w, const RECT& window, RECT* client) {
    if (!BarMenu(w)) return;
    int b = FrameThickness(w);
    int h = BarHeight(w, (window.right - window.left) - 2 * b);
    {
        std::lock_guard<std::mutex> g(g_sysLock);
        g_barHeights[w->handle] = h;
    }
    // The client area shrinks to nothing rather than inverting: with top 30, bottom 40 and a bar
    // of 20, the top stops at 40.
    client->top = std::min(client->top + h, std::max(client->bottom, client->top));
    if (client->bottom < client->top) client->bottom = client->top;
}

bool BarHit(Window* w, POINT windowPt) {
    RECT bar = BarRect(w);
    return PtInRect(&bar, windowPt) != FALSE;
}

void WindowGone(HWND hwnd) {
    HMENU sys = nullptr;
    {
        std::lock_guard<std::mutex> g(g_sysLock);
        auto it = g_sysMenus.find(hwnd);
        if (it != g_sysMenus.end()) {
            sys = it->second;
            g_sysMenus.erase(it);
        }
        g_barHeights.erase(hwnd);
    }
    if (sys) DestroyMenu(sys);
    Window* w = FromHandle(hwnd);
    if (HMENU m = BarMenu(w)) {
        // Cleared before the menu is destroyed, so that GetMenu can't hand out the dying handle
        // meanwhile. A child window never gets here, because BarMenu answers null for it and its
        // id stays untouched.
        w->id = 0;
        DestroyMenu(m);
    }
}

// Lookup and creation share one lock, so two threads asking at once get the same menu. An entry
// whose menu has been destroyed elsewhere is replaced with a new one.
HMENU SystemMenuOf(HWND hwnd) {
    std::lock_guard<std::mutex> g(g_sysLock);
    auto it = g_sysMenus.find(hwnd);
    if (it != g_sysMenus.end() && IsMenu(it->second)) return it->second;
    HMENU m = StandardSystemMenu();
    g_sysMenus[hwnd] = m;
    return m;
}

}  // namespace tuser::menus

using namespace tuser::menus;

HMENU GetMenu(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w || IsChildStyle(w)) return nullptr;
    return (HMENU)w->id;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (IsChildStyle(w)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (menu && !IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The menu attached before is not destroyed and stays with the caller; WindowGone destroys
    // just the one attached at the end. SWP_FRAMECHANGED forces a new WM_NCCALCSIZE although the
    // window neither moves nor changes size.
    w->id = (UINT_PTR)menu;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (IsChildStyle(w)) return FALSE;
    // A bar of another height needs the frame computed again.
    int now = BarHeight(w, (w->rcWindow.right - w->rcWindow.left) - 2 * FrameThickness(w));
    // No height is negative, so a window without a recorded one always has its frame computed
    // again.
    int laid = -1;
    {
        std::lock_guard<std::mutex> g(g_sysLock);
        auto it = g_barHeights.find(hwnd);
        if (it != g_barHeights.end()) laid = it->second;
    }
    if (now != laid)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawBar(hwnd);
    return TRUE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
    Window* w = FromHandle(hwnd);
    if (!w || !IsMenu(menu)) return FALSE;
    UINT pos = item;
    if (!(flags & MF_BYPOSITION)) {
        std::vector<ItemView> items;
        Snapshot(menu, &items);
        // One past the last item: an id that matches nothing reaches SetHilite as a position
        // outside the menu. Submenus are not searched.
        pos = (UINT)items.size();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == item && !(items[i].type & MFT_SEPARATOR)) {
                pos = (UINT)i;
                break;
            }
    }
    if (!SetHilite(menu, pos, (flags & MF_HILITE) != 0)) return FALSE;
    if (menu == GetMenu(hwnd)) RedrawBar(hwnd);
    return TRUE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, LPRECT rc) {
    if (!rc) return FALSE;
    Window* w = FromHandle(hwnd);
    if (w && menu && menu == GetMenu(hwnd)) {
        std::vector<Placed> items = LayoutBar(w);
        if (position >= items.size()) return FALSE;
        RECT wr = ScreenWindowRect(w);
        *rc = items[position].rc;
        OffsetRect(rc, wr.left, wr.top);
        return TRUE;
    }
    return PopupItemRect(menu, position, rc) ? TRUE : FALSE;
}

int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen) {
    Window* w = FromHandle(hwnd);
    if (w && menu && menu == GetMenu(hwnd)) {
        std::vector<Placed> items = LayoutBar(w);
        RECT wr = ScreenWindowRect(w);
        POINT p{screen.x - wr.left, screen.y - wr.top};
        for (size_t i = 0; i < items.size(); ++i)
            if (PtInRect(&items[i].rc, p)) return (int)i;
        return -1;
    }
    // Relies on PopupItemRect failing for the first position past the end, and at once when the
    // menu is not open on this thread. Its rectangles are already in screen coordinates, unlike
    // those of the bar.
    for (UINT i = 0;; ++i) {
        RECT rc;
        if (!PopupItemRect(menu, i, &rc)) return -1;
        if (PtInRect(&rc, screen)) return (int)i;
    }
}

BOOL GetMenuBarInfo(HWND hwnd, LONG object, LONG item, PMENUBARINFO info) {
    Window* w = FromHandle(hwnd);
    if (!w || !info || info->cbSize != sizeof(MENUBARINFO) || item < 0) return FALSE;
    RECT wr = ScreenWindowRect(w);
    if (object == OBJID_MENU) {
        HMENU m = BarMenu(w);
        if (!m) return FALSE;
        std::vector<Placed> items = LayoutBar(w);
        // Item 0 means the whole bar and items count from 1, so an item equal to the number of
        // items is still valid: with three items, item 3 reads index 2.
        if ((size_t)item > items.size()) return FALSE;
        RECT r = item == 0 ? BarRect(w) : items[(size_t)item - 1].rc;
        OffsetRect(&r, wr.left, wr.top);
        info->rcBar = r;
        info->hMenu = m;
        info->hwndMenu = nullptr;
        info->fBarFocused = BarTracked(hwnd) ? TRUE : FALSE;
        info->fFocused = item > 0 && (items[(size_t)item - 1].item.state & MFS_HILITE) ? TRUE : FALSE;
        return TRUE;
    }
    if (object == OBJID_SYSMENU) {
        if (!(w->style & WS_SYSMENU)) return FALSE;
        info->hMenu = SystemMenuOf(hwnd);
        info->rcBar = wr;
        info->hwndMenu = nullptr;
        info->fBarFocused = FALSE;
        info->fFocused = FALSE;
        return TRUE;
    }
    return FALSE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Reverting just drops the window's copy and answers null; the next request builds a standard
    // one. The entry leaves the map before the menu is destroyed, so nobody can look up the dying
    // handle.
    if (revert) {
        HMENU old = nullptr;
        {
            std::lock_guard<std::mutex> g(g_sysLock);
            auto it = g_sysMenus.find(hwnd);
            if (it != g_sysMenus.end()) {
                old = it->second;
                g_sysMenus.erase(it);
            }
        }
        if (old) DestroyMenu(old);
        return nullptr;
    }
    return SystemMenuOf(hwnd);
}
