// Tracking of popup menus and menu bars: the modal menu loop, the popup
// windows of class "#32768" that show each open level, and DefWindowProc's
// keyboard and mouse entries into the bar.
#include "platform/user/src/menu_internal.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

using namespace tuser;

namespace tuser::menus {
namespace {

// Runs menus as a modal loop over a stack of open levels. RunBar and RunPopup build a Tracker,
// publish it in t_tracker, open the first level and enter Loop, which hands input to OnMouse,
// OnKey and OnChar. These change the stack through Select, OpenSelected and CloseAbove and end the
// loop by setting done; Finish then closes the levels and posts the chosen command. Messages sent
// to the owner run its code in the middle of these steps, so done and the owner window are tested
// again after several of them.
constexpr wchar_t kPopupClass[] = L"#32768";
constexpr int kBorder = 3;   // frame line and padding around the items
constexpr int kArrow = 16;   // column of the submenu arrow
constexpr int kGap = 16;     // between label and shortcut

// One open level: the bar of the window, or a popup window.
struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr;         // popup window; null for the bar
    bool bar = false;
    // Index into items, -1 when nothing is selected.
    int sel = -1;
    // The first level of a popup call holds 0 although nothing lies below it; the field is read
    // just for levels above another one.
    int parentPos = -1;         // the item of the level below that opened it
    std::vector<Placed> items;  // bar: owner window coordinates; popup: client coordinates
    // Adding this to an item's rectangle gives screen coordinates, for the bar and popups alike.
    POINT origin{0, 0};         // screen position of the items' coordinates
    RECT screen{0, 0, 0, 0};    // the level on the screen
};

// Lives on the stack of RunBar or RunPopup. The first level is the bar or the root popup, the last
// one is the innermost and takes the keyboard.
struct Tracker {
    HWND owner = nullptr;
    UINT flags = 0;
    bool notify = true;
    bool sys = false;           // the system menu is tracked
    bool popupCall = false;     // TrackPopupMenu rather than the bar
    // Ends the loop, whether by a choice, a cancel or EndMenu; chosen tells a choice from the
    // rest.
    bool done = false;
    bool chosen = false;
    UINT cmd = 0;
    POINT chosenAt{0, 0};
    // Applies to the root popup; a submenu keeps clear of its parent item instead.
    RECT exclude{0, 0, 0, 0};
    std::vector<Level> levels;
};

// Null while this thread tracks no menu. Being per thread, it lets each thread run a menu of its
// own without locking.
thread_local Tracker* t_tracker = nullptr;

// ---------------------------------------------------------------- popup layout
int CheckWidth() { return Metric(SM_CXMENUCHECK) + 6; }

struct Measured {
    int width = 0;   // label part (or whole item for owner-drawn and bitmaps)
    int accel = 0;   // shortcut text
    int height = 0;
};

// The menu font in bold, for default items; the caller deletes it.
HFONT BoldMenuFont() {
    LOGFONTW lf{};
    GetObjectW(MenuFont(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&lf);
}

// With a menu metric of 20 and a check mark 13 high, the row is at least max(19, 17) = 19 pixels;
// a label 16 high raises it to 20. A separator reports no width, so it never widens its column.
Measured Measure(HWND owner, HDC dc, const ItemView& it) {
    Measured m;
    const int rowH = std::max(Metric(SM_CYMENU) - 1, Metric(SM_CYMENUCHECK) + 4);
    if (it.type & MFT_SEPARATOR) {
        m.height = 7;
        return m;
    }
    if (it.type & MFT_OWNERDRAW) {
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
        if (owner) SendMessageW(owner, WM_MEASUREITEM, 0, (LPARAM)&mis);
        m.width = (int)mis.itemWidth;
        // An owner that leaves the height at 0 still gets an item one pixel high.
        m.height = std::max(1, (int)mis.itemHeight);
        return m;
    }
    if (it.type & MFT_BITMAP) {
        BITMAP bm{};
        if (it.bitmap && GetObjectW(it.bitmap, sizeof(bm), &bm)) {
            m.width = bm.bmWidth;
            m.height = std::max(bm.bmHeight + 2, rowH);
        } else {
            m.height = rowH;
        }
        return m;
    }
    std::wstring label, accel;
    SplitText(it.text, &label, &accel);
    HGDIOBJ old = nullptr;
    if (it.state & MFS_DEFAULT) old = SelectObject(dc, BoldMenuFont());
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, label.c_str(), (int)label.size(), &r, DT_SINGLELINE | DT_CALCRECT);
    m.width = r.right - r.left;
    m.height = std::max(rowH, (int)(r.bottom - r.top) + 4);
    if (!accel.empty()) {
        RECT a{0, 0, 0, 0};
        DrawTextW(dc, accel.c_str(), (int)accel.size(), &a, DT_SINGLELINE | DT_CALCRECT);
        m.accel = a.right - a.left;
    }
    // The inner SelectObject puts the old font back and returns the bold one, which may be deleted
    // now that no DC holds it.
    if (old) DeleteObject(SelectObject(dc, old));
    return m;
}

// Lays a popup menu out in columns; answers the window size.
SIZE LayoutPopup(HWND owner, std::vector<Placed>* items) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    std::vector<Measured> ms;
    // The measurements run parallel to the items, index for index, and the column loop below
    // depends on that.
    for (const Placed& p : *items) ms.push_back(Measure(owner, dc, p.item));
    SelectObject(dc, oldFont);
    DeleteDC(dc);

    int x = kBorder, maxBottom = kBorder;
    size_t start = 0;
    while (start < items->size()) {
        // Starting one further on guarantees progress: a break flag on the column's own first item
        // can't end the column before it begins, nor make an empty one at the start of the menu.
        size_t end = start + 1;
        while (end < items->size() && !((*items)[end].item.type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) ++end;
        int label = 0, accel = 0;
        for (size_t i = start; i < end; ++i) {
            label = std::max(label, ms[i].width);
            accel = std::max(accel, ms[i].accel);
        }
        // With a check column of 19, a label of 60 and a shortcut of 40 this is 19 + 60 + 16 + 40
        // + 16 = 151; with no shortcut in the column the gap goes too, leaving 95.
        int colW = CheckWidth() + label + (accel ? kGap + accel : 0) + kArrow;
        if (start > 0 && ((*items)[start].item.type & MFT_MENUBARBREAK)) x += 2;  // the bar between columns
        int y = kBorder;
        for (size_t i = start; i < end; ++i) {
            (*items)[i].rc = RECT{x, y, x + colW, y + ms[i].height};
            y += ms[i].height;
        }
        maxBottom = std::max(maxBottom, y);
        x += colW;
        start = end;
    }
    // The width is at least 14 pixels. The height follows the tallest column.
    return SIZE{std::max(x + kBorder, 2 * kBorder + 8), maxBottom + kBorder};
}

// ---------------------------------------------------------------- popup painting
void DrawCheck(HDC hdc, const RECT& box, bool radio, COLORREF c) {
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HBRUSH brush = CreateSolidBrush(c);
    HGDIOBJ op = SelectObject(hdc, pen), ob = SelectObject(hdc, brush);
    if (radio) {
        // The right and bottom edges of an ellipse are exclusive, so the dot is 7 pixels wide and
        // centred on cx.
        Ellipse(hdc, cx - 3, cy - 3, cx + 4, cy + 4);
    } else {
        // The same tick is drawn three times, each one pixel lower, to make a thick stroke.
        for (int d = 0; d < 3; ++d) {
            POINT pts[3] = {{cx - 4, cy - 1 + d}, {cx - 2, cy + 1 + d}, {cx + 3, cy - 4 + d}};
            Polyline(hdc, pts, 3);
        }
    }
    SelectObject(hdc, op);
    SelectObject(hdc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

void DrawArrow(HDC hdc, const RECT& rc, COLORREF c) {
    // Centres the arrow in the column that LayoutPopup reserves at the right of the item: with a
    // right edge of 100 the centre is 91 and the arrow spans 89..93.
    int cx = rc.right - kArrow / 2 - 1, cy = (rc.top + rc.bottom) / 2;
    POINT pts[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HBRUSH brush = CreateSolidBrush(c);
    HGDIOBJ op = SelectObject(hdc, pen), ob = SelectObject(hdc, brush);
    Polygon(hdc, pts, 3);
    SelectObject(hdc, op);
    SelectObject(hdc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Paints from the copies taken when the level opened and marks the selection by the level's sel,
// so a change to the menu model while the popup is open does not show here.
void PaintPopup(const Tracker& t, const Level& l, HDC hdc, const RECT& client) {
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    HBRUSH frame = GetSysColorBrush(COLOR_3DSHADOW);
    FrameRect(hdc, &client, frame);
    HGDIOBJ oldFont = SelectObject(hdc, MenuFont());
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < l.items.size(); ++i) {
        const ItemView& it = l.items[i].item;
        RECT rc = l.items[i].rc;
        bool sel = (int)i == l.sel;
        bool grayed = (it.state & MFS_GRAYED) != 0;
        bool checked = (it.state & MFS_CHECKED) != 0;
        // Uses the 2 pixels LayoutPopup leaves before such a column; the first item has no line,
        // as no column comes before it.
        if (i > 0 && (it.type & MFT_MENUBARBREAK)) {
            RECT line{rc.left - 2, kBorder, rc.left - 1, client.bottom - kBorder};
            FillRect(hdc, &line, frame);
        }
        if (it.type & MFT_OWNERDRAW) {
            DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, ODA_DRAWENTIRE, 0, (HWND)l.menu, hdc, rc, it.data};
            if (sel) dis.itemState |= ODS_SELECTED;
            if (grayed) dis.itemState |= ODS_GRAYED | ODS_DISABLED;
            if (checked) dis.itemState |= ODS_CHECKED;
            if (it.state & MFS_DEFAULT) dis.itemState |= ODS_DEFAULT;
            // The owner may leave its own font, colours or clip in the DC, while the items after
            // this one rely on the menu font and transparent background set above.
            int s = SaveDC(hdc);
            SendMessageW(t.owner, WM_DRAWITEM, 0, (LPARAM)&dis);
            RestoreDC(hdc, s);
            continue;
        }
        if (it.type & MFT_SEPARATOR) {
            int y = (rc.top + rc.bottom) / 2;
            RECT a{rc.left + 1, y, rc.right - 1, y + 1};
            FillRect(hdc, &a, frame);
            continue;
        }
        COLORREF text = GetSysColor(grayed ? COLOR_GRAYTEXT : sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        if (sel) FillRect(hdc, &rc, GetSysColorBrush(COLOR_MENUHILIGHT));
        RECT box{rc.left, rc.top, rc.left + CheckWidth(), rc.bottom};
        // An item can have a bitmap for its unchecked state as well, so a mark may appear on an
        // item that is not checked. The drawn tick or dot is the fallback for a checked item
        // without a bitmap.
        HBITMAP mark = checked ? it.checked : it.unchecked;
        if (mark) {
            BITMAP bm{};
            GetObjectW(mark, sizeof(bm), &bm);
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ o = SelectObject(mem, mark);
            BitBlt(hdc, box.left + (box.right - box.left - bm.bmWidth) / 2, box.top + (box.bottom - box.top - bm.bmHeight) / 2,
                   bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, o);
            DeleteDC(mem);
        } else if (checked) {
            DrawCheck(hdc, box, (it.type & MFT_RADIOCHECK) != 0, text);
        }
        // Comes before the bitmap branch, which leaves the loop early, so that bitmap items with a
        // submenu get their arrow too.
        if (it.sub) DrawArrow(hdc, rc, text);
        if (it.type & MFT_BITMAP) {
            BITMAP bm{};
            if (it.bitmap && GetObjectW(it.bitmap, sizeof(bm), &bm)) {
                HDC mem = CreateCompatibleDC(hdc);
                HGDIOBJ o = SelectObject(mem, it.bitmap);
                BitBlt(hdc, box.right, rc.top + (rc.bottom - rc.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0,
                       SRCCOPY);
                SelectObject(mem, o);
                DeleteDC(mem);
            }
            continue;
        }
        std::wstring label, accel;
        SplitText(it.text, &label, &accel);
        HFONT bold = nullptr;
        if (it.state & MFS_DEFAULT) {
            bold = BoldMenuFont();
            SelectObject(hdc, bold);
        }
        SetTextColor(hdc, text);
        // Label and shortcut share this rectangle, one from the left and one from the right;
        // LayoutPopup made the column wide enough to keep them apart.
        RECT tr{box.right, rc.top, rc.right - kArrow, rc.bottom};
        DrawTextW(hdc, label.c_str(), (int)label.size(), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (!accel.empty())
            DrawTextW(hdc, accel.c_str(), (int)accel.size(), &tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        // The font must leave the DC before it is deleted, and the next item expects the normal
        // one.
        if (bold) {
            SelectObject(hdc, MenuFont());
            DeleteObject(bold);
        }
    }
    SelectObject(hdc, oldFont);
}

constexpr UINT_PTR kShowTimer = 1;
void ShowDelayed(HWND wnd);

// Null for a popup that is not on the stack, as while CreateWindowExW is still running or after
// CloseTop has removed the level. The bar's level has a null window and so never matches a popup.
const Level* LevelOf(HWND wnd) {
    if (!t_tracker) return nullptr;
    for (const Level& l : t_tracker->levels)
        if (l.wnd == wnd) return &l;
    return nullptr;
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // PaintPopup fills the whole client area itself; erasing first would make it flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        // BeginPaint and EndPaint run even without a level, since otherwise the area would stay
        // invalid and WM_PAINT would keep coming.
        if (const Level* l = LevelOf(hwnd)) PaintPopup(*t_tracker, *l, hdc, client);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(hwnd, &client);
        if (const Level* l = LevelOf(hwnd)) PaintPopup(*t_tracker, *l, (HDC)wParam, client);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kShowTimer) {
            // Window timers repeat, and the delay should fire once.
            KillTimer(hwnd, kShowTimer);
            ShowDelayed(hwnd);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case MN_GETHMENU: {
        const Level* l = LevelOf(hwnd);
        return l ? (LRESULT)l->menu : 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

bool RegisterPopupClass() {
    // Registration runs once for the process, and its result, failure included, is kept for later
    // calls.
    static bool ok = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = PopupProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kPopupClass;
        return RegisterClassExW(&wc) != 0;
    }();
    return ok;
}

// ---------------------------------------------------------------- selection and levels
void Notify(Tracker& t, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Sent rather than posted, so the owner's handler has finished by the time this returns. It
    // may have ended the menu or destroyed the owner.
    if (t.notify && IsWindow(t.owner)) SendMessageW(t.owner, msg, wParam, lParam);
}

void Repaint(Tracker& t, Level& l) {
    if (l.bar) {
        RedrawBar(t.owner);
    } else if (l.wnd) {
        InvalidateRect(l.wnd, nullptr, FALSE);
        // Paints at once; left to itself, WM_PAINT would wait until the queue ran empty and the
        // highlight would lag behind the pointer.
        UpdateWindow(l.wnd);
    }
}

// Grayed items can be selected but not opened or chosen, so callers test Enabled separately.
// Separators can't even be selected.
bool Selectable(const ItemView& it) { return !(it.type & MFT_SEPARATOR); }
bool Enabled(const ItemView& it) { return !(it.state & MFS_GRAYED); }

// Moves the selection of one level, with -1 to clear it. The highlight goes into the menu model,
// which the bar is painted from, and into the level's copy, which feeds the flags below. A
// repeated position returns early, so WM_MENUSELECT is not sent twice; clearing sends none. Any
// other position must be a valid index.
void Select(Tracker& t, size_t li, int pos, bool mouse) {
    Level& l = t.levels[li];
    if (pos == l.sel) return;
    if (l.sel >= 0) {
        SetHilite(l.menu, (UINT)l.sel, false);
        if ((size_t)l.sel < l.items.size()) l.items[(size_t)l.sel].item.state &= ~MFS_HILITE;
    }
    l.sel = pos;
    if (pos >= 0) {
        SetHilite(l.menu, (UINT)pos, true);
        ItemView& it = l.items[(size_t)pos].item;
        it.state |= MFS_HILITE;
        // Only 16 bits fit beside the item in WPARAM. The state was updated first, so the flags
        // already include the highlight.
        UINT f = (it.type | it.state) & 0xFFFF;
        if (it.sub) f |= MF_POPUP;
        if (mouse) f |= MF_MOUSESELECT;
        if (t.sys) f |= MF_SYSMENU;
        // An item with a submenu is named by its position, a command by its id: the submenu at
        // position 2 sends 2, a command with id 105 sends 105.
        Notify(t, WM_MENUSELECT, MAKEWPARAM(it.sub ? (UINT)pos : it.id, f), (LPARAM)l.menu);
    }
    Repaint(t, l);
}

void CloseTop(Tracker& t) {
    // A reference into the vector that dies with pop_back, hence the copies taken below. The level
    // leaves the stack before its window is destroyed, so messages sent during the destruction
    // find no level to paint.
    Level& l = t.levels.back();
    if (l.sel >= 0) SetHilite(l.menu, (UINT)l.sel, false);
    HMENU menu = l.menu;
    HWND wnd = l.wnd;
    bool bar = l.bar;
    t.levels.pop_back();
    if (bar) {
        RedrawBar(t.owner);
        return;
    }
    if (wnd) DestroyWindow(wnd);
    Notify(t, WM_UNINITMENUPOPUP, (WPARAM)menu, MAKELPARAM(0, t.sys ? MF_SYSMENU : 0));
}

void CloseAbove(Tracker& t, size_t li) {
    while (t.levels.size() > li + 1) CloseTop(t);
}

RECT ScreenRect() {
    RECT r{0, 0, Metric(SM_CXSCREEN), Metric(SM_CYSCREEN)};
    return r;
}

// Places a popup of the given size at (x, y) with the TPM_ alignment,
// on the screen and clear of `exclude`.
POINT Place(int x, int y, SIZE size, UINT flags, const RECT& exclude) {
    RECT scr = ScreenRect();
    // The centre flags win over right and bottom alignment when both are given.
    int px = x, py = y;
    if (flags & TPM_CENTERALIGN) px -= size.cx / 2;
    else if (flags & TPM_RIGHTALIGN) px -= size.cx;
    if (flags & TPM_VCENTERALIGN) py -= size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN) py -= size.cy;
    // Rectangles that merely touch don't intersect, so a popup directly below its bar item passes.
    auto overlaps = [&](int ax, int ay) {
        RECT r{ax, ay, ax + size.cx, ay + size.cy}, i;
        return !IsRectEmpty(&exclude) && IntersectRect(&i, &r, &exclude);
    };
    const bool vertical = (flags & TPM_VERTICAL) != 0;
    const bool hasExclude = !IsRectEmpty(&exclude);
    // Off the screen: flipped to the other side of the point (or of the
    // excluded rectangle along the main direction).
    if (px + size.cx > scr.right) px = (!vertical && hasExclude ? exclude.left : x) - size.cx;
    // A bar item at 560..580 on a screen 600 high, with a popup of 100: 580 + 100 is too low, so
    // the popup goes to 560 - 100 = 460, above the item.
    if (py + size.cy > scr.bottom) py = (vertical && hasExclude ? exclude.top : y) - size.cy;
    if (overlaps(px, py)) {
        if (vertical) py = exclude.bottom + size.cy <= scr.bottom ? exclude.bottom : exclude.top - size.cy;
        else px = exclude.right + size.cx <= scr.right ? exclude.right : exclude.left - size.cx;
    }
    // The screen has the last word, even if the popup covers the excluded rectangle again. The
    // lower bound is applied last, so a popup larger than the screen keeps its top left corner
    // visible.
    px = std::max<int>(scr.left, std::min<int>(px, scr.right - size.cx));
    py = std::max<int>(scr.top, std::min<int>(py, scr.bottom - size.cy));
    return POINT{px, py};
}

// Opens a popup level for `menu`; WM_INITMENUPOPUP first.
bool OpenPopup(Tracker& t, HMENU menu, int posInParent, int x, int y, UINT flags, const RECT& exclude) {
    // Sent before the snapshot, so an owner can fill or change the menu in its handler and the
    // popup shows the result.
    Notify(t, WM_INITMENUPOPUP, (WPARAM)menu, MAKELPARAM(posInParent < 0 ? 0 : posInParent, t.sys ? 1 : 0));
    // The handler may have called EndMenu or destroyed the owner.
    if (t.done || !IsWindow(t.owner)) return false;
    std::vector<ItemView> items;
    if (!Snapshot(menu, &items) || items.empty()) return false;
    Level l;
    l.menu = menu;
    l.parentPos = posInParent;
    for (ItemView& it : items) {
        if (it.state & MFS_HILITE) {
            // A highlight left over from elsewhere is not a selection here.
            it.state &= ~MFS_HILITE;
        }
        Placed p;
        p.item = std::move(it);
        l.items.push_back(std::move(p));
    }
    // The model loses its leftover highlights too, to agree with the copies and with a level that
    // opens with nothing selected.
    for (size_t i = 0; i < l.items.size(); ++i) SetHilite(menu, (UINT)i, false);
    SIZE size = LayoutPopup(t.owner, &l.items);
    POINT at = Place(x, y, size, flags, exclude);
    if (!RegisterPopupClass()) return false;
    l.wnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kPopupClass, nullptr, WS_POPUP, at.x,
                            at.y, size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
    if (!l.wnd) return false;
    l.origin = at;
    l.screen = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    HWND wnd = l.wnd;
    // The window was created hidden and is shown after this, so its first WM_PAINT finds its level
    // through LevelOf.
    t.levels.push_back(std::move(l));
    SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(wnd);
    return true;
}

// Searches from `from` in steps of `step`, wrapping at both ends and visiting each item at most
// once; -1 when the menu is empty or holds nothing but separators.
int FirstSelectable(const Level& l, int from, int step) {
    int n = (int)l.items.size();
    if (n == 0) return -1;
    for (int k = 0; k < n; ++k) {
        // The double modulo keeps the index positive: with 5 items, -1 becomes 4 and 5 becomes 0,
        // so callers may pass one step past either end.
        int i = ((from + step * k) % n + n) % n;
        if (Selectable(l.items[(size_t)i].item)) return i;
    }
    return -1;
}

// Opens the submenu of the selected item of level li.
bool OpenSelected(Tracker& t, size_t li, bool selectFirst) {
    Level& l = t.levels[li];
    if (l.sel < 0) return false;
    const Placed& p = l.items[(size_t)l.sel];
    if (!p.item.sub || !Enabled(p.item)) return false;
    // Already open counts as success and leaves the submenu's selection as it is, even with
    // selectFirst.
    if (t.levels.size() > li + 1 && t.levels[li + 1].menu == p.item.sub) return true;
    CloseAbove(t, li);
    RECT item = p.rc;
    OffsetRect(&item, l.origin.x, l.origin.y);
    // Copied out because OpenPopup adds a level, and a growing vector would leave l and p
    // dangling. The new level is reached through back() afterwards for the same reason.
    HMENU sub = p.item.sub;
    int pos = l.sel;
    bool ok = l.bar ? OpenPopup(t, sub, pos, item.left, item.bottom, TPM_VERTICAL, item)
                    : OpenPopup(t, sub, pos, item.right - 3, item.top - kBorder, TPM_HORIZONTAL, item);
    if (ok && selectFirst) Select(t, t.levels.size() - 1, FirstSelectable(t.levels.back(), 0, 1), false);
    return ok;
}

void Choose(Tracker& t, const ItemView& it, POINT at) {
    // The id is copied now, as the item goes away when Finish closes its level.
    t.done = true;
    t.chosen = true;
    t.cmd = it.id;
    t.chosenAt = at;
}

// Just ends the loop; the levels stay open until Finish closes them in order.
void Cancel(Tracker& t) { t.done = true; }

// Enter on an item or its mnemonic: opens a submenu or chooses.
void Execute(Tracker& t, size_t li, int pos) {
    // Selecting comes first, so the owner hears of the item even when it is grayed and nothing
    // further happens. The position must be a valid index.
    Select(t, li, pos, false);
    const ItemView& it = t.levels[li].items[(size_t)pos].item;
    if (it.sub) {
        OpenSelected(t, li, true);
    } else if (Enabled(it) && Selectable(it)) {
        Choose(t, it, POINT{0, 0});
    }
}

// ---------------------------------------------------------------- input in the loop
// The level and item under a screen point; level -1 when outside them all.
int HitLevel(const Tracker& t, POINT pt, int* pos) {
    *pos = -1;
    // Searched from the innermost level, since a submenu may cover part of the levels below it.
    for (int li = (int)t.levels.size() - 1; li >= 0; --li) {
        const Level& l = t.levels[(size_t)li];
        if (!PtInRect(&l.screen, pt)) continue;
        POINT p{pt.x - l.origin.x, pt.y - l.origin.y};
        for (size_t i = 0; i < l.items.size(); ++i)
            if (PtInRect(&l.items[i].rc, p)) {
                *pos = Selectable(l.items[i].item) ? (int)i : -1;
                break;
            }
        return li;
    }
    return -1;
}

// The mouse moved: the item under it is selected; a submenu opens after the
// show delay; along the bar while a popup is open, the popups switch.
void OnMenuMouseMove(Tracker& t, POINT pt) {
    int pos = -1;
    int li = HitLevel(t, pt, &pos);
    if (li < 0) {
        Level& top = t.levels.back();
        // Leaving the menus drops the selection in the top popup, but not on the bar and not on an
        // item with a submenu.
        if (!top.bar && top.sel >= 0 && !top.items[(size_t)top.sel].item.sub) Select(t, t.levels.size() - 1, -1, true);
        return;
    }
    Level& l = t.levels[(size_t)li];
    if (l.bar) {
        // With no popup open, moving over the bar changes nothing; a press is needed first.
        if (pos >= 0 && pos != l.sel && t.levels.size() > 1) {
            CloseAbove(t, 0);
            Select(t, 0, pos, true);
            OpenSelected(t, 0, false);
        }
        return;
    }
    // Back in a submenu: its item below stays (or becomes again) the
    // selected one, and a pending change there is dropped.
    if (li > 0 && !t.levels[(size_t)li - 1].bar && t.levels[(size_t)li - 1].sel != l.parentPos) {
        // The pointer crossed other items on its way here and left a timer running, which would
        // replace the very submenu it has now reached.
        KillTimer(t.levels[(size_t)li - 1].wnd, kShowTimer);
        Select(t, (size_t)li - 1, l.parentPos, true);
    }
    Level& here = t.levels[(size_t)li];
    if (pos < 0) {
        // While a deeper level is open the selection stays, as it marks the item that level
        // belongs to.
        if (t.levels.size() == (size_t)li + 1) Select(t, (size_t)li, -1, true);
        return;
    }
    if (pos == here.sel) return;
    Select(t, (size_t)li, pos, true);
    const ItemView& it = t.levels[(size_t)li].items[(size_t)pos].item;
    // A plain command needs the timer as well when a submenu is open: ShowDelayed then closes that
    // submenu and opens nothing. Setting the same timer again restarts it, so the delay counts
    // from the last change of item.
    bool subOpen = t.levels.size() > (size_t)li + 1;
    UINT delay = 0;
    SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
    if (delay == 0) {
        CloseAbove(t, (size_t)li);
        OpenSelected(t, (size_t)li, false);
    } else if (subOpen || it.sub) {
        // Submenus open and close after the show delay, so that the
        // pointer can cross other items on its way into one.
        SetTimer(t.levels[(size_t)li].wnd, kShowTimer, delay, nullptr);
    }
}

// A press outside the menus cancels; on the bar it opens (or closes) a
// popup; on an item it selects it and opens its submenu.
void OnMenuButtonDown(Tracker& t, POINT pt) {
    int pos = -1;
    int li = HitLevel(t, pt, &pos);
    if (li < 0) {
        // Loop has already taken the press out of the queue and does not dispatch it, so the click
        // that closes the menu does not also act on the window beneath.
        Cancel(t);
        return;
    }
    if (t.levels[(size_t)li].bar) {
        if (pos < 0) return;
        if (pos == t.levels[0].sel && t.levels.size() > 1) {
            Cancel(t);  // a click on the open item closes the menu
            return;
        }
        CloseAbove(t, 0);
        Select(t, 0, pos, true);
        OpenSelected(t, 0, false);
        return;
    }
    if (pos < 0) return;
    // Everything above the pressed level goes first, so a submenu already open for this item is
    // closed and opened afresh.
    CloseAbove(t, (size_t)li);
    Select(t, (size_t)li, pos, true);
    OpenSelected(t, (size_t)li, false);
}

// A release on an enabled command chooses it (the right button with TPM_RIGHTBUTTON only).
void OnMenuButtonUp(Tracker& t, POINT pt, bool right) {
    if (right && !(t.flags & TPM_RIGHTBUTTON)) return;
    int pos = -1;
    int li = HitLevel(t, pt, &pos);
    // The release that ends a click on the bar arrives here too and must leave the new popup open.
    // Outside the menus a release does nothing; it is the press that cancels.
    if (li < 0 || pos < 0 || t.levels[(size_t)li].bar) return;
    const ItemView& it = t.levels[(size_t)li].items[(size_t)pos].item;
    if (!it.sub && Enabled(it)) Choose(t, it, pt);
}

// Uses the message's screen position, because lParam counts from a different origin for client and
// non-client messages.
void OnMouse(Tracker& t, const MSG& m) {
    switch (m.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE: OnMenuMouseMove(t, m.pt); return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: OnMenuButtonDown(t, m.pt); return;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: OnMenuButtonUp(t, m.pt, false); return;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP: OnMenuButtonUp(t, m.pt, true); return;
    default: return;
    }
}

void MoveAlongBar(Tracker& t, int step) {
    if (t.levels.empty() || !t.levels[0].bar) return;
    // Read before CloseAbove, which removes the popups; a bar that had one open opens the next one
    // too.
    bool open = t.levels.size() > 1;
    CloseAbove(t, 0);
    Level& bar = t.levels[0];
    // The step may run past either end and FirstSelectable wraps it: with four items, a step right
    // from 3 asks for 4 and gets 0.
    int next = FirstSelectable(bar, (bar.sel < 0 ? 0 : bar.sel + step), step);
    Select(t, 0, next, false);
    if (open) OpenSelected(t, 0, true);
}

// The step along the bar for a step to the right on screen: a
// right-to-left window's bar runs from its right end.
int BarStep(const Tracker& t, int step) { return IsMirrored(FromHandle(t.owner)) ? -step : step; }

void OnKey(Tracker& t, const MSG& m) {
    // Keys go to the innermost open level.
    size_t li = t.levels.size() - 1;
    Level& top = t.levels[li];
    const bool hasBar = t.levels[0].bar;
    switch (m.wParam) {
    case VK_ESCAPE:
        // Each press closes one level: with the bar and one popup open, the first returns to the
        // bar and the second ends the menu. A popup without a bar ends at its root level.
        if (top.bar || (li == 0)) Cancel(t);
        else CloseTop(t);
        return;
    case VK_MENU:
    case VK_F10:
        if (!(m.lParam & (1 << 30))) Cancel(t);  // a held key repeats without leaving
        return;
    case VK_UP:
    case VK_DOWN: {
        int step = m.wParam == VK_DOWN ? 1 : -1;
        if (top.bar) {
            // Opened without selecting, since the key decides the end: Down starts at the first
            // item, Up at the last.
            OpenSelected(t, li, false);
            if (t.levels.size() > li + 1) {
                Level& p = t.levels.back();
                Select(t, t.levels.size() - 1, step > 0 ? FirstSelectable(p, 0, 1) : FirstSelectable(p, (int)p.items.size() - 1, -1), false);
            }
            return;
        }
        int from = top.sel < 0 ? (step > 0 ? 0 : (int)top.items.size() - 1) : top.sel + step;
        Select(t, li, FirstSelectable(top, from, step), false);
        return;
    }
    case VK_HOME:
    case VK_END:
        if (!top.bar)
            Select(t, li, m.wParam == VK_HOME ? FirstSelectable(top, 0, 1) : FirstSelectable(top, (int)top.items.size() - 1, -1), false);
        return;
    case VK_LEFT:
        // A submenu of a popup closes back to its parent. In a popup hanging directly from the
        // bar, the key moves to the neighbouring bar item.
        if (!top.bar && li >= 1 && !t.levels[li - 1].bar) CloseTop(t);
        else if (hasBar) MoveAlongBar(t, BarStep(t, -1));
        return;
    case VK_RIGHT:
        // On anything but an enabled submenu the key moves along the bar, from however deep a
        // level; a popup without a bar ignores it.
        if (!top.bar && top.sel >= 0 && top.items[(size_t)top.sel].item.sub && Enabled(top.items[(size_t)top.sel].item))
            OpenSelected(t, li, true);
        else if (hasBar) MoveAlongBar(t, BarStep(t, 1));
        return;
    case VK_RETURN:
        if (top.sel >= 0) Execute(t, li, top.sel);
        return;
    default:
        return;
    }
}

void OnChar(Tracker& t, wchar_t ch) {
    // Enter, Escape and Tab also arrive as control characters after OnKey has dealt with the key
    // itself.
    if (ch < 0x20) return;
    size_t li = t.levels.size() - 1;
    Level& top = t.levels[li];
    wchar_t up = (wchar_t)std::towupper(ch);
    std::vector<int> hits;
    for (size_t i = 0; i < top.items.size(); ++i) {
        const ItemView& it = top.items[i].item;
        if (!(it.type & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR)) && Mnemonic(it.text) == up) hits.push_back((int)i);
    }
    if (hits.size() == 1) {
        Execute(t, li, hits[0]);
        return;
    }
    if (hits.size() > 1) {
        // Several items with the same mnemonic are walked through rather than executed: with hits
        // at 1, 4 and 6, a selection at 4 moves to 6 and one at 6 returns to 1.
        int next = hits[0];
        for (int h : hits)
            if (h > top.sel) {
                next = h;
                break;
            }
        Select(t, li, next, false);
        return;
    }
    UINT kind = (top.bar ? 0 : MF_POPUP) | (t.sys ? MF_SYSMENU : 0);
    // No item matched, so the owner decides: the high word of its answer is the action, the low
    // word a position. Without an owner to ask the result is 0, which equals MNC_IGNORE and beeps.
    LRESULT r = t.notify && IsWindow(t.owner)
                    ? SendMessageW(t.owner, WM_MENUCHAR, MAKEWPARAM(ch, kind), (LPARAM)top.menu)
                    : 0;
    int pos = (int)LOWORD(r);
    switch (HIWORD(r)) {
    case MNC_CLOSE:
        Cancel(t);
        return;
    case MNC_EXECUTE:
        // The position comes from the owner's code, while Execute and Select index the items
        // without a check.
        if (pos < (int)top.items.size() && Selectable(top.items[(size_t)pos].item)) Execute(t, li, pos);
        return;
    case MNC_SELECT:
        if (pos < (int)top.items.size() && Selectable(top.items[(size_t)pos].item)) Select(t, li, pos, false);
        return;
    case MNC_IGNORE:
        MessageBeep(0);
        return;
    default:
        return;
    }
}

bool IsMouse(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK);
}

// The loop itself: runs until an item is chosen or the menu is cancelled.
void Loop(Tracker& t) {
    HWND topWnd = nullptr;
    // With the capture on the owner, mouse messages keep coming to this thread when the pointer is
    // over other windows. Losing the capture is taken as a cancel below.
    SetCapture(t.owner);
    while (!t.done) {
        if (!IsWindow(t.owner)) {
            Cancel(t);
            break;
        }
        MSG m;
        if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            topWnd = t.levels.empty() ? nullptr : t.levels.back().wnd;
            // An idle handler may run for long, end the menu or take the capture, hence the tests
            // that follow.
            Notify(t, WM_ENTERIDLE, MSGF_MENU, (LPARAM)topWnd);
            if (!t.done && (!IsWindow(t.owner) || GetCapture() != t.owner)) Cancel(t);
            if (t.done) break;
            // WaitMessage does not return for messages that an earlier peek has already seen, so
            // the queue is looked at once more before sleeping.
            if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            // Posted again so that the message loop outside the menu sees the quit as well.
            PostQuitMessage((int)m.wParam);
            Cancel(t);
            break;
        }
        // Lets message filter hooks see the input first; a message they take goes no further.
        if (CallMsgFilterW(&m, MSGF_MENU)) continue;
        if (IsMouse(m.message)) {
            OnMouse(t, m);
            continue;
        }
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            // Puts the character message for this key into the queue, where a later pass hands it
            // to OnChar.
            TranslateMessage(&m);
            OnKey(t, m);
            continue;
        }
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
            OnChar(t, (wchar_t)m.wParam);
            continue;
        }
        // What is left of the keyboard, such as key releases, is dropped so that the owner does
        // not act on keys meant for the menu.
        if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
        // Painting and timers go on as usual, including the show-delay timer that leads to
        // ShowDelayed.
        DispatchMessageW(&m);
        if (!t.done && GetCapture() != t.owner) Cancel(t);  // someone else took the mouse
    }
}

// Everything that follows the loop: levels closed, notifications, the
// command. Answers the command chosen (0 when none).
UINT Finish(Tracker& t) {
    while (!t.levels.empty()) {
        if (t.levels.back().bar && t.levels.back().sel >= 0) SetHilite(t.levels.back().menu, (UINT)t.levels.back().sel, false);
        CloseTop(t);
    }
    // Released only while it is still the owner's, so a window that took the capture meanwhile
    // keeps it.
    if (GetCapture() == t.owner) ReleaseCapture();
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(t, WM_EXITMENULOOP, t.popupCall ? TRUE : FALSE, 0);
    if (!t.chosen) return 0;
    // Posted, not sent, so the command runs after tracking has ended and its handler can open a
    // menu of its own. With TPM_RETURNCMD the caller gets the id and no message goes out.
    if (!(t.flags & TPM_RETURNCMD) && IsWindow(t.owner)) {
        if (t.sys) PostMessageW(t.owner, WM_SYSCOMMAND, t.cmd, MAKELPARAM(t.chosenAt.x, t.chosenAt.y));
        else PostMessageW(t.owner, WM_COMMAND, MAKEWPARAM(t.cmd, 0), 0);
    }
    return t.cmd;
}

// The standard system menu items enabled for the window's state.
void UpdateSystemMenu(HWND hwnd, HMENU sys) {
    // For a maximized, resizable window with both boxes this enables Restore and Minimize and
    // grays Move, Size and Maximize. Close is left as it was.
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
    auto set = [&](UINT id, bool on) { EnableMenuItem(sys, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    set(SC_RESTORE, minimized || maximized);
    set(SC_MOVE, !maximized);
    set(SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
    set(SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
    set(SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
}

// Restoring the saved pointer hands control back to the outer menu after a nested one. It must be
// declared after the Tracker: it is then destroyed first, on each return path, and t_tracker never
// points at a dead object.
struct Scope {
    Tracker* saved;
    explicit Scope(Tracker* t) : saved(t_tracker) { t_tracker = t; }
    ~Scope() { t_tracker = saved; }
};

UINT RunPopup(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude, bool sys, bool fromKeyboard) {
    Tracker t;
    t.owner = owner;
    t.flags = flags;
    t.notify = !(flags & TPM_NONOTIFY);
    t.sys = sys;
    t.popupCall = !sys;
    if (exclude) t.exclude = *exclude;
    Scope scope(&t);
    Notify(t, WM_ENTERMENULOOP, t.popupCall ? TRUE : FALSE, 0);
    if (sys) {
        // Runs before WM_INITMENU, so the owner can still change the states in its handler.
        UpdateSystemMenu(owner, menu);
        Notify(t, WM_INITMENU, (WPARAM)menu, 0);
    }
    if (!t.done && OpenPopup(t, menu, 0, x, y, flags, t.exclude)) {
        if (fromKeyboard) Select(t, 0, FirstSelectable(t.levels[0], 0, 1), false);
        Loop(t);
    }
    // Reached even when no popup opened, so each WM_ENTERMENULOOP is followed by its
    // WM_EXITMENULOOP.
    return Finish(t);
}

// Tracks the window's bar: from the mouse (pos under the pointer, popup
// open) or the keyboard (pos selected; its popup open when `open`).
void RunBar(HWND hwnd, HMENU bar, int pos, bool open, bool keyboard) {
    Window* w = FromHandle(hwnd);
    if (!w) return;
    Tracker t;
    t.owner = hwnd;
    t.popupCall = false;
    Scope scope(&t);
    Notify(t, WM_ENTERMENULOOP, FALSE, 0);
    Notify(t, WM_INITMENU, (WPARAM)bar, 0);
    // The handlers of the two messages above may have destroyed the window or the menu, so both
    // are looked up again. The layout comes after them to include items the owner has just
    // changed.
    if (!(w = FromHandle(hwnd)) || !IsMenu(bar)) {
        Finish(t);
        return;
    }
    Level l;
    l.bar = true;
    l.menu = bar;
    l.items = LayoutBar(w);
    RECT wr = ScreenWindowRect(w);
    l.origin = POINT{wr.left, wr.top};
    l.screen = BarRect(w);
    OffsetRect(&l.screen, wr.left, wr.top);
    t.levels.push_back(std::move(l));
    // A press on the bar beside its items gives -1; the loop then starts with nothing selected.
    if (pos >= 0 && pos < (int)t.levels[0].items.size()) {
        Select(t, 0, pos, !keyboard);
        if (open) OpenSelected(t, 0, keyboard);
    }
    Loop(t);
    Finish(t);
}

void TrackSystemMenu(HWND hwnd, bool keyboard) {
    Window* w = FromHandle(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return;
    HMENU sys = SystemMenuOf(hwnd);
    RECT wr = ScreenWindowRect(w);
    RECT cr = ScreenClientRect(w);
    // Under the system menu's corner: the right one in a right-to-left window.
    const bool rtl = IsMirrored(w);
    // The width of the side frame: with the window at 100 and its client area at 104 it is 4, so
    // the menu opens at x = 104.
    const int inset = rtl ? wr.right - cr.right : cr.left - wr.left;
    int x = rtl ? wr.right - inset : wr.left + inset;
    int y = wr.top + GetSystemMetrics(SM_CYCAPTION) + inset;
    // Excluded along the vertical, so a menu that doesn't fit below the caption opens above it
    // instead of over it.
    RECT caption{wr.left, wr.top, wr.right, y};
    RunPopup(sys, (rtl ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_TOPALIGN | TPM_VERTICAL, x, y, hwnd, &caption, true,
             keyboard);
}

}  // namespace

namespace {
// The show delay ran out on a popup: the submenu of its selected item
// replaces what is open above it.
void ShowDelayed(HWND wnd) {
    Tracker* t = t_tracker;
    if (!t || t->done) return;
    for (size_t li = 0; li < t->levels.size(); ++li) {
        if (t->levels[li].wnd != wnd) continue;
        int sel = t->levels[li].sel;
        // Compared by position, so the pointer returning to the item of the open submenu leaves
        // that submenu alone.
        if (t->levels.size() > li + 1 && t->levels[li + 1].parentPos == sel) return;  // already open
        CloseAbove(*t, li);
        OpenSelected(*t, li, false);
        return;
    }
}
}  // namespace

bool PopupItemRect(HMENU menu, UINT pos, RECT* rc) {
    // Answers for menus tracked on the calling thread, from the layout made when the popup opened.
    if (!t_tracker) return false;
    for (const Level& l : t_tracker->levels) {
        if (l.bar || l.menu != menu) continue;
        if (pos >= l.items.size()) return false;
        *rc = l.items[pos].rc;
        OffsetRect(rc, l.origin.x, l.origin.y);
        return true;
    }
    return false;
}

bool BarTracked(HWND hwnd) {
    // False until RunBar has pushed the bar's level, and for a popup call of the same owner.
    return t_tracker && t_tracker->owner == hwnd && !t_tracker->levels.empty() && t_tracker->levels[0].bar;
}

// SC_MOUSEMENU: the system menu, or the bar's popup under the point.
bool MouseMenu(HWND hwnd, HMENU bar, WPARAM cmd, LPARAM at) {
    // The low four bits of the command carry the hit-test code of the place that was pressed.
    if ((UINT)(cmd & 0x000F) == HTSYSMENU) {
        TrackSystemMenu(hwnd, false);
        return true;
    }
    if (!bar) return false;
    // The macros keep the sign, as screen coordinates can be negative with several monitors.
    POINT pt{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    RunBar(hwnd, bar, MenuItemFromPoint(hwnd, bar, pt), true, false);
    return true;
}

// A character with Alt and no bar: the owner may still take it (a menu of its own).
void MenuCharWithoutBar(HWND hwnd, const Window* w, wchar_t ch) {
    // Alt pressed alone arrives as 0 and asks the owner nothing.
    if (!ch) return;
    HMENU sys = (w->style & WS_SYSMENU) ? SystemMenuOf(hwnd) : nullptr;
    LRESULT r = SendMessageW(hwnd, WM_MENUCHAR, MAKEWPARAM(ch, MF_SYSMENU), (LPARAM)sys);
    if (HIWORD(r) == MNC_IGNORE) MessageBeep(0);
}

// A command right on the bar: chosen at once, with the messages of a menu loop around it.
void ChooseOnBar(HWND hwnd, HMENU bar, UINT id) {
    SendMessageW(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageW(hwnd, WM_INITMENU, (WPARAM)bar, 0);
    SendMessageW(hwnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageW(hwnd, WM_EXITMENULOOP, FALSE, 0);
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// A character with Alt: the bar item it names opens (or, a command, is
// chosen); else the owner may answer WM_MENUCHAR.
void BarMnemonic(HWND hwnd, HMENU bar, wchar_t ch) {
    std::vector<ItemView> items;
    Snapshot(bar, &items);
    wchar_t up = (wchar_t)std::towupper(ch);
    // The first match wins, with no walking through duplicates as in an open menu. A grayed match
    // uses up the character without doing anything.
    for (size_t i = 0; i < items.size(); ++i) {
        if ((items[i].type & (MFT_OWNERDRAW | MFT_BITMAP | MFT_SEPARATOR)) || Mnemonic(items[i].text) != up) continue;
        if (items[i].sub)
            RunBar(hwnd, bar, (int)i, true, true);
        else if (!(items[i].state & MFS_GRAYED))
            ChooseOnBar(hwnd, bar, items[i].id);
        return;
    }
    LRESULT r = SendMessageW(hwnd, WM_MENUCHAR, MAKEWPARAM(ch, 0), (LPARAM)bar);
    if (HIWORD(r) == MNC_EXECUTE || HIWORD(r) == MNC_SELECT) {
        int pos = (int)LOWORD(r);
        // MNC_EXECUTE opens the popup of the item the owner named, MNC_SELECT just selects it on
        // the bar.
        if (pos < (int)items.size()) RunBar(hwnd, bar, pos, HIWORD(r) == MNC_EXECUTE, true);
    } else if (HIWORD(r) == MNC_IGNORE) {
        MessageBeep(0);
    }
}

// SC_KEYMENU: Alt+Space opens the system menu, Alt alone the bar, Alt with
// a character the item it names.
void KeyMenu(HWND hwnd, const Window* w, HMENU bar, wchar_t ch) {
    // Tested before the bar, so Alt+Space works in a window without a menu.
    if (ch == L' ')
        TrackSystemMenu(hwnd, true);
    else if (!bar)
        MenuCharWithoutBar(hwnd, w, ch);
    else if (ch == 0)
        RunBar(hwnd, bar, 0, false, true);
    else
        BarMnemonic(hwnd, bar, ch);
}

bool DefSysCommand(HWND hwnd, WPARAM cmd, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    // While a menu is tracked on this thread no second one starts from here.
    if (!w || t_tracker) return false;
    UINT c = (UINT)(cmd & 0xFFF0);
    if (IsChildStyle(w)) {
        // The keyboard menu belongs to the top-level window.
        HWND root = GetAncestor(hwnd, GA_ROOT);
        // The root is compared with the window itself, as sending the command back to the same
        // window would recurse without end.
        if (c == SC_KEYMENU && root && root != hwnd) SendMessageW(root, WM_SYSCOMMAND, cmd, lParam);
        return true;
    }
    HMENU bar = GetMenu(hwnd);
    // GetMenu returns the stored handle unchecked, and its menu may have been destroyed since.
    if (bar && !IsMenu(bar)) bar = nullptr;
    if (c == SC_MOUSEMENU) return MouseMenu(hwnd, bar, cmd, lParam);
    if (c != SC_KEYMENU) return false;
    KeyMenu(hwnd, w, bar, (wchar_t)lParam);
    return true;
}

bool DefSysKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Alt pressed and released with no other key between selects the bar.
    static thread_local bool altAlone = false;
    switch (msg) {
    case WM_SYSKEYDOWN:
        if (wParam == VK_MENU) {
            // Bit 30 marks a repeat of a held key. Alt, then F4, then Alt released: the F4 press
            // clears the flag, so the release does not open the bar.
            if (!(lParam & (1 << 30))) altAlone = true;
        } else {
            altAlone = false;
        }
        return false;
    case WM_SYSKEYUP: {
        bool alone = wParam == VK_MENU && altAlone;
        altAlone = false;
        // A non-negative key state means the key is up. Shift+F10 is left alone, being the usual
        // key for context menus.
        bool f10 = wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0;
        if (!alone && !f10) return false;
        HWND root = GetAncestor(hwnd, GA_ROOT);
        SendMessageW(root ? root : hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
    }
    case WM_SYSCHAR:
        altAlone = false;
        // Bit 29 says that Alt was held. Alt+Tab and Alt+Escape belong to switching windows.
        if (!(lParam & (1 << 29)) || wParam == VK_TAB || wParam == VK_ESCAPE) return false;
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)wParam);
        return true;
    default:
        return false;
    }
}

}  // namespace tuser::menus

using namespace tuser::menus;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Without TPM_RECURSE a second popup is refused while one is tracked; with it, Scope keeps the
    // outer Tracker for later.
    if (t_tracker && !(flags & TPM_RECURSE)) {
        SetLastError(1401L);  // ERROR_POPUP_ALREADY_ACTIVE
        return FALSE;
    }
    RECT exclude{0, 0, 0, 0};
    // A structure of another size is ignored, which leaves the rectangle empty and nothing
    // excluded.
    if (params && params->cbSize == sizeof(TPMPARAMS)) exclude = params->rcExclude;
    UINT cmd = RunPopup(menu, flags, x, y, owner, &exclude, false, false);
    // With TPM_RETURNCMD the answer is the chosen id, or 0 after a cancel; otherwise it is TRUE
    // even when nothing was chosen.
    return (flags & TPM_RETURNCMD) ? (BOOL)cmd : TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    if (!t_tracker) return FALSE;
    // Only marks the innermost menu of this thread as done; its levels close once control is back
    // in the loop.
    t_tracker->done = true;
    // Wakes a loop that is asleep in WaitMessage, so that it notices the flag.
    PostMessageW(nullptr, WM_NULL, 0, 0);
    return TRUE;
}
