// The "SysListView32" window class: layout, scrolling, painting, mouse and
// keyboard, and the label editor.
#include "controls_internal.h"
#include "listview_internal.h"

#include <algorithm>
#include <unordered_map>

namespace tavlv {

namespace {

constexpr UINT_PTR kEditTimer = 0x4C56;  // a slow second click edits the label
constexpr int kStateWidth = 16;          // check box place before the icon
constexpr int kTextPad = 4;              // text inset in a cell

using tavctl::Style;

void SmallIconSize(const State& st, int* cx, int* cy) {
    *cx = *cy = 0;
    if (st.imlSmall) ImageList_GetIconSize(st.imlSmall, cx, cy);
}

bool HasStateImages(const State& st) { return (st.exStyle & LVS_EX_CHECKBOXES) || st.imlState; }

// Cells of the views other than the report view.
struct Flow {
    bool columns;  // LVS_LIST: items run down, then to the next column; icons run across
    int cx, cy;    // cell size
    int per;       // items per column (list) or per row (icons)
};

Flow FlowOf(State& st) {
    RECT cl;
    GetClientRect(st.self, &cl);
    Flow f{};
    const LONG type = Style(st.self) & LVS_TYPEMASK;
    f.columns = type == LVS_LIST;
    if (type == LVS_ICON) {
        int cx = 32, cy = 32;
        if (st.imlNormal) ImageList_GetIconSize(st.imlNormal, &cx, &cy);
        f.cx = std::max(cx + 24, 75);
        f.cy = cy + RowHeight(st) + 6;
    } else {
        f.cx = st.listColumnWidth > 0 ? st.listColumnWidth : 150;
        f.cy = RowHeight(st);
    }
    f.per = std::max(1, (int)(f.columns ? cl.bottom / f.cy : cl.right / f.cx));
    return f;
}

struct RowParts {
    RECT bounds;  // the whole row
    RECT state;   // check box / state image
    RECT icon;
    RECT label;   // rest of the first column
};

bool IconView(HWND h) { return (Style(h) & LVS_TYPEMASK) == LVS_ICON; }

bool Parts(State& st, int i, RowParts* p) {
    if (i < 0 || i >= Count(st)) return false;
    int l0 = 0, r0 = 0, top = 0, rh = RowHeight(st);
    if (IsReport(st.self)) {
        top = HeaderHeight(st) + (i - st.top) * rh;
        if (!ColumnSpan(st, 0, &l0, &r0)) l0 = r0 = -st.scrollX;
        p->bounds = RECT{-st.scrollX, top, TotalWidth(st) - st.scrollX, top + rh};
    } else {
        // The other views place items in cells that flow down (list) or across (icons).
        Flow f = FlowOf(st);
        const int line = i / f.per, slot = i % f.per;
        if (f.columns) {
            l0 = line * f.cx - st.scrollX;
            top = slot * f.cy;
        } else {
            l0 = slot * f.cx - st.scrollX;
            top = (line - st.top) * f.cy;
        }
        r0 = l0 + f.cx;
        rh = f.cy;
        p->bounds = RECT{l0, top, r0, top + rh};
        if (IconView(st.self)) {
            // Large icon centred at the top, the label under it.
            int cx = 32, cy = 32;
            if (st.imlNormal) ImageList_GetIconSize(st.imlNormal, &cx, &cy);
            p->icon = RECT{l0 + (f.cx - cx) / 2, top + 2, l0 + (f.cx - cx) / 2 + cx, top + 2 + cy};
            p->state = RECT{p->icon.left - (HasStateImages(st) ? kStateWidth : 0), p->icon.bottom - kStateWidth,
                            p->icon.left, p->icon.bottom};
            p->label = RECT{l0, p->icon.bottom + 2, r0, top + rh};
            return true;
        }
    }
    int x = l0;
    if (HasStateImages(st)) {
        p->state = RECT{x + 2, top, std::min(r0, x + 2 + kStateWidth), top + rh};
        x = p->state.right;
    } else {
        p->state = RECT{x, top, x, top + rh};
    }
    int cx, cy;
    SmallIconSize(st, &cx, &cy);
    if (!(Style(st.self) & LVS_OWNERDATA) && i < (int)st.items.size()) x += st.items[i].indent * cx;
    x = std::min(x, r0);
    if (cx) {
        p->icon = RECT{std::min(r0, x + 2), top, std::min(r0, x + 2 + cx), top + rh};
        x = p->icon.right;
    } else {
        p->icon = RECT{x, top, x, top + rh};
    }
    p->label = RECT{x, top, std::max<int>(x, r0), top + rh};
    return true;
}

void DrawStateImage(HDC dc, State& st, UINT state, const RECT& rc) {
    int index = (int)((state & LVIS_STATEIMAGEMASK) >> 12);
    if (index <= 0) return;
    if (st.imlState) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(st.imlState, &cx, &cy);
        ImageList_Draw(st.imlState, index - 1, dc, rc.left, (rc.top + rc.bottom - cy) / 2, ILD_TRANSPARENT);
        return;
    }
    int size = std::min<int>(13, rc.right - rc.left);
    RECT box{rc.left, (rc.top + rc.bottom - size) / 2, rc.left + size, (rc.top + rc.bottom - size) / 2 + size};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (index == 2 ? DFCS_CHECKED : 0));
}

UINT Align(int fmt) {
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// One cell's default drawing.
void DrawCell(HDC dc, State& st, int i, int col, const RECT& cell, const RowParts& parts, COLORREF fg, COLORREF bg,
              bool selected, UINT state) {
    const bool full = (st.exStyle & LVS_EX_FULLROWSELECT) != 0 && IsReport(st.self);
    const bool icons = IconView(st.self);
    const bool showSel = selected && (st.hasFocus || (Style(st.self) & LVS_SHOWSELALWAYS));
    COLORREF selBk = st.hasFocus ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
    COLORREF selFg = st.hasFocus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT);
    std::wstring text = ItemText(st, i, col);

    RECT textRc = cell;
    if (col == 0) {
        textRc = parts.label;
        textRc.left = std::max(textRc.left, cell.left);
        textRc.right = cell.right;
    }
    // Background: the cell in the text background colour, the highlight where selected.
    if (bg != CLR_NONE && bg != CLR_DEFAULT) {
        HBRUSH br = CreateSolidBrush(bg);
        FillRect(dc, &cell, br);
        DeleteObject(br);
    }
    RECT hi{0, 0, 0, 0};
    if (showSel) {
        if (full) {
            hi = cell;
        } else if (col == 0) {
            hi = textRc;
            int w = std::min<int>(StringWidth(st, text) + 2 * kTextPad, hi.right - hi.left);
            if (icons) hi.left = (hi.left + hi.right - w) / 2;
            hi.right = hi.left + w;
        }
        if (hi.right > hi.left) {
            HBRUSH br = CreateSolidBrush(selBk);
            FillRect(dc, &hi, br);
            DeleteObject(br);
        }
    }
    if (col == 0) {
        if (HasStateImages(st)) DrawStateImage(dc, st, state, parts.state);
        if (icons && st.imlNormal) {
            int image = ItemImage(st, i, 0);
            if (image >= 0) ImageList_Draw(st.imlNormal, image, dc, parts.icon.left, parts.icon.top, ILD_TRANSPARENT);
        } else if (!icons && st.imlSmall) {
            int image = ItemImage(st, i, 0);
            int cx, cy;
            SmallIconSize(st, &cx, &cy);
            if (image >= 0 && parts.icon.right - parts.icon.left >= cx)
                ImageList_Draw(st.imlSmall, image, dc, parts.icon.left, (parts.icon.top + parts.icon.bottom - cy) / 2,
                               ILD_TRANSPARENT);
        }
    } else if ((st.exStyle & LVS_EX_SUBITEMIMAGES) && st.imlSmall) {
        int image = ItemImage(st, i, col);
        int cx, cy;
        SmallIconSize(st, &cx, &cy);
        if (image >= 0 && cell.right - cell.left >= cx + 2) {
            ImageList_Draw(st.imlSmall, image, dc, cell.left + 2, (cell.top + cell.bottom - cy) / 2, ILD_TRANSPARENT);
            textRc.left = cell.left + 2 + cx;
        }
    }
    if (!text.empty()) {
        RECT t = textRc;
        InflateRect(&t, -kTextPad, 0);
        if (t.right > t.left) {
            const bool onHighlight = showSel && (full || col == 0);
            SetTextColor(dc, onHighlight ? selFg : fg);
            SetBkMode(dc, TRANSPARENT);
            UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
            fmt |= icons ? DT_CENTER : col == 0 ? DT_LEFT : Align(col < (int)st.cols.size() ? st.cols[col].fmt : 0);
            DrawTextW(dc, text.c_str(), (int)text.size(), &t, fmt);
        }
    }
}

Sent CustomDraw(HWND h, NMLVCUSTOMDRAW* cd, DWORD stage) {
    cd->nmcd.dwDrawStage = stage;
    return Notify(h, NM_CUSTOMDRAW, &cd->nmcd.hdr);
}

void PaintItem(HWND h, HDC dc, int i, LRESULT pre, const RECT& clip) {
    State* st = Get(h);
    RowParts parts;
    if (!st || !Parts(*st, i, &parts)) return;
    const UINT state = ItemState(*st, i, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK | LVIS_CUT);
    HFONT font = FontOf(*st);
    SelectObject(dc, font);

    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = parts.bounds;
    cd.nmcd.dwItemSpec = (DWORD_PTR)i;
    cd.nmcd.uItemState = ((state & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                         ((state & LVIS_FOCUSED) && st->hasFocus ? CDIS_FOCUS : 0) | (st->hot == i ? CDIS_HOT : 0);
    cd.nmcd.lItemlParam = ItemParam(*st, i);
    cd.clrText = st->text;
    cd.clrTextBk = st->textBk;
    LRESULT itemRes = 0;
    if (pre & CDRF_NOTIFYITEMDRAW) {
        Sent asked = CustomDraw(h, &cd, CDDS_ITEMPREPAINT);
        if (!asked.alive) return;
        itemRes = asked.result;
        if (itemRes & CDRF_SKIPDEFAULT) return;
        if (!(itemRes & CDRF_NEWFONT)) SelectObject(dc, font);
    }
    HGDIOBJ itemFont = GetCurrentObject(dc, OBJ_FONT);
    const COLORREF itemFg = cd.clrText == CLR_DEFAULT ? st->text : cd.clrText;
    const COLORREF itemBg = cd.clrTextBk == CLR_DEFAULT ? st->textBk : cd.clrTextBk;
    const bool selected = (cd.nmcd.uItemState & CDIS_SELECTED) != 0;
    const bool perCell = (itemRes & CDRF_NOTIFYSUBITEMDRAW) && IsReport(h);

    const int ncols = ColumnCount(*st);
    std::vector<int> order(ncols);
    for (int k = 0; k < ncols; ++k) order[k] = k;
    if (st->header && ncols > 1) SendMessageW(st->header, HDM_GETORDERARRAY, ncols, (LPARAM)order.data());
    for (int col : order) {
        st = Get(h);
        if (!st) return;
        int left = parts.bounds.left, right = parts.bounds.right;
        if (IsReport(h) && !ColumnSpan(*st, col, &left, &right)) continue;
        if (right <= left || right <= clip.left || left >= clip.right) continue;
        RECT cell{left, parts.bounds.top, right, parts.bounds.bottom};
        COLORREF fg = itemFg, bg = itemBg;
        bool sel = selected;
        LRESULT cellRes = 0;
        if (perCell) {
            NMLVCUSTOMDRAW cc = cd;
            cc.nmcd.rc = cell;
            cc.iSubItem = col;
            cc.clrText = itemFg;
            cc.clrTextBk = itemBg;
            SelectObject(dc, itemFont);
            Sent asked = CustomDraw(h, &cc, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
            if (!asked.alive) return;
            cellRes = asked.result;
            if (cellRes & CDRF_SKIPDEFAULT) continue;
            if (!(cellRes & CDRF_NEWFONT)) SelectObject(dc, itemFont);
            fg = cc.clrText == CLR_DEFAULT ? st->text : cc.clrText;
            bg = cc.clrTextBk == CLR_DEFAULT ? st->textBk : cc.clrTextBk;
            sel = (cc.nmcd.uItemState & CDIS_SELECTED) != 0;
        }
        int saved = SaveDC(dc);
        IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
        DrawCell(dc, *st, i, col, cell, parts, fg, bg, sel, state);
        RestoreDC(dc, saved);
        if (perCell && (cellRes & CDRF_NOTIFYPOSTPAINT)) {
            NMLVCUSTOMDRAW cc = cd;
            cc.nmcd.rc = cell;
            cc.iSubItem = col;
            if (!CustomDraw(h, &cc, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM).alive) return;
        }
    }
    if ((state & LVIS_FOCUSED) && st->hasFocus && (cd.nmcd.uItemState & CDIS_FOCUS)) {
        RECT f = parts.bounds;
        if (!(st->exStyle & LVS_EX_FULLROWSELECT) || !IsReport(h)) {
            f = parts.label;
            std::wstring t = ItemText(*st, i, 0);
            int w = std::min<int>(StringWidth(*st, t) + 2 * kTextPad, f.right - f.left);
            if (IconView(h)) f.left = (f.left + f.right - w) / 2;
            f.right = f.left + w;
        }
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        if (f.right > f.left) DrawFocusRect(dc, &f);
    }
    if (itemRes & CDRF_NOTIFYPOSTPAINT) (void)CustomDraw(h, &cd, CDDS_ITEMPOSTPAINT);
}

void PaintGrid(HDC dc, State& st) {
    RECT cl;
    GetClientRect(st.self, &cl);
    const int rh = RowHeight(st);
    const int top = HeaderHeight(st);
    HBRUSH br = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    const int right = std::min<int>(cl.right, TotalWidth(st) - st.scrollX);
    for (int y = top + rh - 1; y < cl.bottom; y += rh) {
        RECT line{cl.left, y, right, y + 1};
        FillRect(dc, &line, br);
    }
    for (int c = 0; c < ColumnCount(st); ++c) {
        int l, r;
        if (!ColumnSpan(st, c, &l, &r) || r <= l) continue;
        RECT line{r - 1, top, r, cl.bottom};
        FillRect(dc, &line, br);
    }
    DeleteObject(br);
}

// ---------------------------------------------------------------- selection by input

bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// Moves the focus to i the way the keyboard and mouse do.
void MoveTo(HWND h, int i, bool ctrl, bool shift) {
    State* st = Get(h);
    if (!st || i < 0 || i >= Count(*st)) return;
    const bool single = (Style(h) & LVS_SINGLESEL) != 0;
    if (shift && !single) {
        int a = st->anchor >= 0 ? st->anchor : i;
        if (st->anchor < 0) st->anchor = i;
        int lo = std::min(a, i), hi = std::max(a, i);
        for (int k = 0; (st = Get(h)) && k < Count(*st); ++k) {
            bool in = k >= lo && k <= hi;
            bool was = (ItemState(*st, k, LVIS_SELECTED) & LVIS_SELECTED) != 0;
            if (!in && ctrl) continue;
            if (in != was) SetState(h, k, in ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
        SetState(h, i, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (ctrl && !single) {
        SetState(h, i, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        SelectOnly(h, i);
        if ((st = Get(h))) st->anchor = i;
    }
    EnsureVisible(h, i, FALSE);
}

UINT KeyFlags() {
    return (KeyDown(VK_MENU) ? LVKF_ALT : 0) | (KeyDown(VK_CONTROL) ? LVKF_CONTROL : 0) |
           (KeyDown(VK_SHIFT) ? LVKF_SHIFT : 0);
}

Sent NotifyActivate(HWND h, UINT code, int item, int sub, POINT pt) {
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.ptAction = pt;
    nm.uKeyFlags = KeyFlags();
    State* st = Get(h);
    if (st) nm.lParam = ItemParam(*st, item);
    return Notify(h, code, &nm.hdr);
}

void ToggleCheck(HWND h, int i) {
    State* st = Get(h);
    if (!st) return;
    UINT s = ItemState(*st, i, LVIS_STATEIMAGEMASK);
    UINT next = ((s >> 12) == 2) ? INDEXTOSTATEIMAGEMASK(1) : INDEXTOSTATEIMAGEMASK(2);
    SetState(h, i, next, LVIS_STATEIMAGEMASK);
}

// ---------------------------------------------------------------- the label editor

LRESULT CALLBACK LabelEditSubclass(HWND e, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    HWND list = GetParent(e);
    State* st = list ? Get(list) : nullptr;
    const bool mine = st && st->edit == e;
    switch (msg) {
    case WM_GETDLGCODE:
        return DefSubclassProc(e, msg, w, l) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (mine && (w == VK_RETURN || w == VK_ESCAPE)) {
            EndEdit(list, w == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        if (w == L'\r' || w == 27) return 0;
        break;
    case WM_KILLFOCUS: {
        LRESULT r = DefSubclassProc(e, msg, w, l);
        if (mine && !st->ending) EndEdit(list, true);
        return r;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(e, LabelEditSubclass, 0);
        break;
    }
    return DefSubclassProc(e, msg, w, l);
}

}  // namespace

// ---------------------------------------------------------------- geometry

HFONT FontOf(const State& st) { return st.font ? st.font : (HFONT)GetStockObject(DEFAULT_GUI_FONT); }

int StringWidth(State& st, const std::wstring& s) {
    if (s.empty()) return 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOf(st));
    SIZE sz{};
    GetTextExtentPoint32W(dc, s.c_str(), (int)s.size(), &sz);
    SelectObject(dc, old);
    DeleteDC(dc);
    return sz.cx;
}

int RowHeight(State& st) {
    if (!st.fontHeight) {
        st.fontHeight = std::max<int>(1, tavctl::FontMetrics(FontOf(st)).tmHeight);
    }
    int h = st.fontHeight + 3;
    int cx, cy;
    SmallIconSize(st, &cx, &cy);
    h = std::max(h, cy + 1);
    if (HasStateImages(st)) h = std::max(h, 15);
    return h;
}

int HeaderHeight(State& st) {
    if (!IsReport(st.self) || !st.header || !IsWindowVisible(st.header)) return 0;
    RECT rc;
    GetWindowRect(st.header, &rc);
    return rc.bottom - rc.top;
}

int LineHeight(State& st) { return IsReport(st.self) ? RowHeight(st) : FlowOf(st).cy; }

int Lines(State& st) {
    if (IsReport(st.self)) return Count(st);
    Flow f = FlowOf(st);
    return f.columns ? 0 : (Count(st) + f.per - 1) / f.per;  // a list scrolls sideways only
}

int VisibleLines(State& st) {
    RECT cl;
    GetClientRect(st.self, &cl);
    return std::max(0, (int)(cl.bottom - HeaderHeight(st)) / LineHeight(st));
}

int MaxTop(State& st) { return std::max(0, Lines(st) - VisibleLines(st)); }

int FirstVisible(State& st) {
    if (IsReport(st.self)) return st.top;
    Flow f = FlowOf(st);
    return f.columns ? (st.scrollX / f.cx) * f.per : st.top * f.per;
}

int CountPerPage(State& st) {
    if (IsReport(st.self)) return VisibleLines(st);
    Flow f = FlowOf(st);
    if (!f.columns) return VisibleLines(st) * f.per;
    RECT cl;
    GetClientRect(st.self, &cl);
    return std::max(1, (int)cl.right / f.cx) * f.per;
}

int ColumnCount(const State& st) { return IsReport(st.self) ? (int)st.cols.size() : 1; }

bool ColumnSpan(State& st, int col, int* left, int* right) {
    if (!IsReport(st.self)) return false;  // cells of their own there
    if (col < 0 || col >= (int)st.cols.size() || !st.header) return false;
    RECT rc{};
    if (!SendMessageW(st.header, HDM_GETITEMRECT, (WPARAM)col, (LPARAM)&rc)) return false;
    *left = rc.left - st.scrollX;
    *right = rc.right - st.scrollX;
    return true;
}

int TotalWidth(State& st) {
    if (!IsReport(st.self)) {
        Flow f = FlowOf(st);
        return f.columns ? (Count(st) + f.per - 1) / f.per * f.cx : f.per * f.cx;
    }
    int w = 0;
    for (int c = 0; c < (int)st.cols.size(); ++c) {
        int l, r;
        if (ColumnSpan(st, c, &l, &r)) w = std::max(w, r + st.scrollX);
    }
    return w;
}

bool GetItemRect(State& st, int i, int code, RECT* rc) {
    RowParts p;
    if (!Parts(st, i, &p)) return false;
    switch (code) {
    case LVIR_BOUNDS: *rc = p.bounds; return true;
    case LVIR_ICON: *rc = p.icon; return true;
    case LVIR_LABEL: *rc = p.label; return true;
    case LVIR_SELECTBOUNDS:
        *rc = p.icon;
        rc->right = p.label.right;
        if (HasStateImages(st)) rc->left = p.state.left;
        return true;
    }
    return false;
}

bool GetSubItemRect(State& st, int i, int sub, int code, RECT* rc) {
    if (sub == 0) {
        // The first column: its bounds are the whole row, its parts those of the item.
        return GetItemRect(st, i, code == LVIR_SELECTBOUNDS ? LVIR_BOUNDS : code, rc);
    }
    RowParts p;
    int l, r;
    if (!Parts(st, i, &p) || !ColumnSpan(st, sub, &l, &r)) return false;
    RECT cell{l, p.bounds.top, r, p.bounds.bottom};
    int cx, cy;
    SmallIconSize(st, &cx, &cy);
    const bool images = (st.exStyle & LVS_EX_SUBITEMIMAGES) && cx;
    switch (code) {
    case LVIR_BOUNDS:
    case LVIR_SELECTBOUNDS: *rc = cell; return true;
    case LVIR_ICON: *rc = RECT{l, cell.top, images ? std::min(r, l + 2 + cx) : l, cell.bottom}; return true;
    case LVIR_LABEL:
        *rc = cell;
        if (images) rc->left = std::min(r, l + 2 + cx);
        return true;
    }
    return false;
}

int HitTest(State& st, LVHITTESTINFO* ht, bool subItems) {
    RECT cl;
    GetClientRect(st.self, &cl);
    POINT pt = ht->pt;
    ht->flags = 0;
    ht->iItem = -1;
    ht->iSubItem = 0;
    if (pt.y < 0) ht->flags |= LVHT_ABOVE;
    if (pt.y >= cl.bottom) ht->flags |= LVHT_BELOW;
    if (pt.x < 0) ht->flags |= LVHT_TOLEFT;
    if (pt.x >= cl.right) ht->flags |= LVHT_TORIGHT;
    if (ht->flags) return -1;
    const int head = HeaderHeight(st);
    int row = -1, col = -1;
    if (IsReport(st.self)) {
        row = pt.y >= head ? st.top + (pt.y - head) / RowHeight(st) : -1;
        for (int c = 0; c < ColumnCount(st); ++c) {
            int l, r;
            if (ColumnSpan(st, c, &l, &r) && pt.x >= l && pt.x < r) col = c;
        }
    } else {
        // The cell under the point, and only the icon or label in it.
        Flow f = FlowOf(st);
        const int x = pt.x + st.scrollX;
        int line, slot;
        if (f.columns) {
            line = x / f.cx;
            slot = pt.y / f.cy;
        } else {
            line = st.top + pt.y / f.cy;
            slot = x / f.cx;
        }
        if (slot < f.per) row = line * f.per + slot;
        RowParts cell;
        if (Parts(st, row, &cell)) {
            RECT label = cell.label;
            std::wstring t = ItemText(st, row, 0);
            int w = std::min<int>(StringWidth(st, t) + 2 * kTextPad, label.right - label.left);
            if (IconView(st.self)) label.left = (label.left + label.right - w) / 2;
            label.right = label.left + w;
            if (PtInRect(&cell.icon, pt) || PtInRect(&label, pt) ||
                (HasStateImages(st) && PtInRect(&cell.state, pt)))
                col = 0;
        }
    }
    if (row < 0 || row >= Count(st)) {
        ht->flags = LVHT_NOWHERE;
        return -1;
    }
    RowParts p;
    Parts(st, row, &p);
    if (col < 0) {
        ht->flags = LVHT_NOWHERE;
        return -1;
    }
    UINT flags;
    if (col == 0) {
        if (PtInRect(&p.state, pt) && HasStateImages(st))
            flags = LVHT_ONITEMSTATEICON;
        else if (PtInRect(&p.icon, pt))
            flags = LVHT_ONITEMICON;
        else
            flags = LVHT_ONITEMLABEL;
    } else if (subItems || (st.exStyle & LVS_EX_FULLROWSELECT)) {
        flags = LVHT_ONITEMLABEL;
    } else {
        ht->flags = LVHT_NOWHERE;
        return -1;
    }
    ht->flags = flags;
    ht->iItem = row;
    if (subItems) ht->iSubItem = col;
    return row;
}

void UpdateScrollBars(HWND h) {
    State* st = Get(h);
    if (!st || st->updatingBars || (Style(h) & LVS_NOSCROLL)) return;
    st->updatingBars = true;
    // Showing or hiding a bar changes the client area: settle in a few rounds.
    for (int round = 0; round < 3; ++round) {
        RECT before;
        GetClientRect(h, &before);
        const int page = VisibleLines(*st);
        const int n = Lines(*st);
        st->top = std::clamp(st->top, 0, MaxTop(*st));
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = std::max(0, n - 1);
        si.nPage = (UINT)page;
        si.nPos = st->top;
        SetScrollInfo(h, SB_VERT, &si, TRUE);
        if (!(st = Get(h))) return;
        const int total = TotalWidth(*st);
        st->scrollX = std::clamp(st->scrollX, 0, std::max<int>(0, total - before.right));
        si.nMax = std::max(0, total - 1);
        si.nPage = (UINT)std::max<LONG>(0, before.right);
        si.nPos = st->scrollX;
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
        if (!(st = Get(h))) return;
        RECT after;
        GetClientRect(h, &after);
        if (EqualRect(&before, &after)) break;
    }
    st->updatingBars = false;
}

void Layout(HWND h) {
    State* st = Get(h);
    if (!st) return;
    if (st->header) {
        RECT cl;
        GetClientRect(h, &cl);
        if (IsReport(h)) {
            WINDOWPOS wp{};
            HDLAYOUT lay{&cl, &wp};
            SendMessageW(st->header, HDM_LAYOUT, 0, (LPARAM)&lay);
            if (!(st = Get(h))) return;
            int total = TotalWidth(*st);
            int width = std::max<int>(wp.cx + st->scrollX, total);
            UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
            if (Style(h) & LVS_NOCOLUMNHEADER) {
                flags |= SWP_HIDEWINDOW;
                wp.cy = 0;
            }
            SetWindowPos(st->header, nullptr, wp.x - st->scrollX, wp.y, width, wp.cy, flags);
        }
    }
    UpdateScrollBars(h);
    InvalidateRect(h, nullptr, TRUE);
}

void ScrollTo(HWND h, int top, int x) {
    State* st = Get(h);
    if (!st) return;
    RECT cl;
    GetClientRect(h, &cl);
    top = std::clamp(top, 0, MaxTop(*st));
    x = std::clamp(x, 0, std::max<int>(0, TotalWidth(*st) - cl.right));
    if (top == st->top && x == st->scrollX) return;
    if (st->edit) {
        EndEdit(h, true);
        if (!(st = Get(h))) return;
    }
    const bool moved = x != st->scrollX;
    st->top = top;
    st->scrollX = x;
    if (moved) Layout(h);
    UpdateScrollBars(h);
    InvalidateRect(h, nullptr, TRUE);
}

BOOL EnsureVisible(HWND h, int i, BOOL partial) {
    State* st = Get(h);
    if (!st || i < 0 || i >= Count(*st)) return FALSE;
    if (!IsReport(h) && FlowOf(*st).columns) {
        // A list scrolls sideways to the column of the item.
        Flow f = FlowOf(*st);
        RECT cl;
        GetClientRect(h, &cl);
        int left = i / f.per * f.cx, x = st->scrollX;
        if (left < x)
            x = left;
        else if (left + f.cx > x + cl.right && !(partial && left < x + cl.right))
            x = left + f.cx - cl.right;
        ScrollTo(h, st->top, x);
        return TRUE;
    }
    const int line = IsReport(h) ? i : i / FlowOf(*st).per;
    const int page = std::max(1, VisibleLines(*st));
    int top = st->top;
    if (line < top) {
        top = line;
    } else if (line >= top + page) {
        RECT cl;
        GetClientRect(h, &cl);
        int rowTop = HeaderHeight(*st) + (line - top) * LineHeight(*st);
        if (!(partial && rowTop < cl.bottom)) top = line - page + 1;
    }
    ScrollTo(h, top, st->scrollX);
    return TRUE;
}

void InvalidateItem(HWND h, int i) {
    State* st = Get(h);
    RECT rc{};
    if (!st || !GetItemRect(*st, i, LVIR_BOUNDS, &rc)) return;
    RECT cl;
    GetClientRect(h, &cl);
    rc.left = cl.left;
    rc.right = cl.right;
    InvalidateRect(h, &rc, TRUE);
}

// ---------------------------------------------------------------- painting

void Paint(HWND h, HDC dc, const RECT* clip) {
    State* st = Get(h);
    if (!st) return;
    RECT cl;
    GetClientRect(h, &cl);
    RECT area = clip ? *clip : cl;
    HGDIOBJ oldFont = SelectObject(dc, FontOf(*st));
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = cl;
    cd.clrText = st->text;
    cd.clrTextBk = st->textBk;
    Sent prepaint = CustomDraw(h, &cd, CDDS_PREPAINT);
    if (!prepaint.alive) return;
    const LRESULT pre = prepaint.result;
    if (!(pre & CDRF_SKIPDEFAULT)) {
        const bool report = IsReport(h);
        const int rh = RowHeight(*st);
        const int head = HeaderHeight(*st);
        // Report rows from the first the paint area touches; in the other views
        // every cell of the page (and a partial line after it).
        const int first = report ? std::max(st->top, st->top + (int)(area.top - head) / rh) : FirstVisible(*st);
        const int last = report ? std::min(Count(*st) - 1, st->top + (int)(cl.bottom - head + rh - 1) / rh)
                                : std::min(Count(*st) - 1, first + CountPerPage(*st) + 2 * FlowOf(*st).per);
        if ((Style(h) & LVS_OWNERDATA) && first <= last) {
            // The parent may fetch the rows about to be drawn in one go.
            NMLVCACHEHINT hint{};
            hint.iFrom = first;
            hint.iTo = last;
            if (!Notify(h, LVN_ODCACHEHINT, &hint.hdr).alive) return;
        }
        for (int i = first; i <= last && (st = Get(h)) && i < Count(*st); ++i) {
            RECT b{};
            GetItemRect(*st, i, LVIR_BOUNDS, &b);
            if (report && (b.top >= area.bottom || b.top >= cl.bottom)) break;
            RECT hit;
            if (!IntersectRect(&hit, &b, &area)) continue;
            PaintItem(h, dc, i, pre, area);
        }
        if ((st = Get(h)) && (st->exStyle & LVS_EX_GRIDLINES) && IsReport(h)) PaintGrid(dc, *st);
    }
    if (pre & CDRF_NOTIFYPOSTPAINT && !CustomDraw(h, &cd, CDDS_POSTPAINT).alive) return;
    SelectObject(dc, oldFont);
}

// ---------------------------------------------------------------- mouse

void OnButtonDown(HWND h, bool right, POINT pt, UINT keys) {
    State* st = Get(h);
    if (!st) return;
    const bool hadFocus = GetFocus() == h;
    KillTimer(h, kEditTimer);
    st->editPending = -1;
    if (!hadFocus) SetFocus(h);
    if (!(st = Get(h))) return;
    LVHITTESTINFO ht{};
    ht.pt = pt;
    int item = HitTest(*st, &ht, true);
    const bool ctrl = (keys & MK_CONTROL) != 0, shift = (keys & MK_SHIFT) != 0;
    if (right) {
        if (item >= 0 && !(ItemState(*st, item, LVIS_SELECTED) & LVIS_SELECTED)) {
            SelectOnly(h, item);
            if ((st = Get(h))) st->anchor = item;
        } else if (item < 0 && !ctrl && !shift) {
            SetState(h, -1, 0, LVIS_SELECTED);
        }
        return;
    }
    // Clicks on sub-items select only with full-row selection.
    if (item >= 0 && ht.iSubItem > 0 && !(st->exStyle & LVS_EX_FULLROWSELECT)) item = -1;
    st->editOnUp = false;
    if (item >= 0) {
        if ((ht.flags & LVHT_ONITEMSTATEICON) && (st->exStyle & LVS_EX_CHECKBOXES)) {
            ToggleCheck(h, item);
            return;
        }
        UINT was = ItemState(*st, item, LVIS_SELECTED | LVIS_FOCUSED);
        bool alone = (int)SendMessageW(h, LVM_GETSELECTEDCOUNT, 0, 0) == 1;
        if (ctrl && !shift) {
            SetState(h, item, (was & LVIS_SELECTED) ? LVIS_FOCUSED : (LVIS_SELECTED | LVIS_FOCUSED),
                     LVIS_SELECTED | LVIS_FOCUSED);
            if ((st = Get(h))) st->anchor = item;
        } else {
            MoveTo(h, item, ctrl, shift);
        }
        if (!(st = Get(h))) return;
        st->editOnUp = (Style(h) & LVS_EDITLABELS) && hadFocus && !ctrl && !shift && alone &&
                       (was & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED) &&
                       (ht.flags & LVHT_ONITEMLABEL) && ht.iSubItem == 0;
    } else if (!ctrl && !shift) {
        SetState(h, -1, 0, LVIS_SELECTED);
    }
    if (!(st = Get(h))) return;
    st->tracking = true;
    st->downItem = item;
    st->downSub = ht.iSubItem;
    st->downPt = pt;
    SetCapture(h);
}

void OnMouseMove(HWND h, POINT pt) {
    State* st = Get(h);
    if (!st || !st->tracking || st->downItem < 0) return;
    if (std::abs(pt.x - st->downPt.x) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(pt.y - st->downPt.y) <= GetSystemMetrics(SM_CYDRAG))
        return;
    st->tracking = false;
    st->editOnUp = false;
    if (GetCapture() == h) ReleaseCapture();
    if (!(st = Get(h))) return;
    NMLISTVIEW nm{};
    nm.iItem = st->downItem;
    nm.ptAction = st->downPt;
    nm.lParam = ItemParam(*st, st->downItem);
    (void)Notify(h, LVN_BEGINDRAG, &nm.hdr);
}

void OnLButtonUp(HWND h, POINT pt) {
    State* st = Get(h);
    if (!st || !st->tracking) return;
    const bool editOnUp = st->editOnUp;
    st->tracking = false;
    if (GetCapture() == h) ReleaseCapture();
    if (!(st = Get(h))) return;
    const int item = st->downItem, sub = st->downSub;
    if (editOnUp && item >= 0) {
        LVHITTESTINFO ht{};
        ht.pt = pt;
        if (HitTest(*st, &ht, false) == item) {
            st->editPending = item;
            SetTimer(h, kEditTimer, GetDoubleClickTime(), nullptr);
        }
    }
    st->editOnUp = false;
    (void)NotifyActivate(h, NM_CLICK, item, sub, pt);
}

void OnLButtonDblClk(HWND h, POINT pt) {
    State* st = Get(h);
    if (!st) return;
    KillTimer(h, kEditTimer);
    st->editPending = -1;
    if (GetFocus() != h) SetFocus(h);
    if (!(st = Get(h))) return;
    LVHITTESTINFO ht{};
    ht.pt = pt;
    int item = HitTest(*st, &ht, true);
    if (item >= 0 && ht.iSubItem > 0 && !(st->exStyle & LVS_EX_FULLROWSELECT)) item = -1;
    if (item >= 0 && (ht.flags & LVHT_ONITEMSTATEICON) && (st->exStyle & LVS_EX_CHECKBOXES)) {
        ToggleCheck(h, item);
        return;
    }
    if (item >= 0 && (ItemState(*st, item, LVIS_SELECTED | LVIS_FOCUSED) != (LVIS_SELECTED | LVIS_FOCUSED)))
        MoveTo(h, item, false, false);
    if (NotifyActivate(h, NM_DBLCLK, item, ht.iSubItem, pt).alive && item >= 0)
        (void)NotifyActivate(h, LVN_ITEMACTIVATE, item, ht.iSubItem, pt);
}

bool OnRButtonUp(HWND h, POINT pt) {
    State* st = Get(h);
    if (!st) return true;
    LVHITTESTINFO ht{};
    ht.pt = pt;
    int item = HitTest(*st, &ht, true);
    Sent asked = NotifyActivate(h, NM_RCLICK, item, ht.iSubItem, pt);
    return !asked.alive || asked.result;
}

void OnCaptureChanged(HWND h, HWND gainer) {
    State* st = Get(h);
    if (!st || gainer == h) return;
    st->tracking = false;
    st->editOnUp = false;
}

bool OnTimer(HWND h, UINT_PTR id) {
    State* st = Get(h);
    if (!st || id != kEditTimer) return false;
    KillTimer(h, kEditTimer);
    int item = st->editPending;
    st->editPending = -1;
    if (item >= 0 && GetFocus() == h &&
        ItemState(*st, item, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED))
        EditLabel(h, item);
    return true;
}

// ---------------------------------------------------------------- keyboard

LRESULT OnKeyDown(HWND h, WPARAM w, LPARAM l) {
    NMLVKEYDOWN kd{};
    kd.wVKey = (WORD)w;
    kd.flags = (UINT)HIWORD(l);
    if (!Notify(h, LVN_KEYDOWN, &kd.hdr).alive) return 0;
    State* st = Get(h);
    if (!st) return 0;
    const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
    const int n = Count(*st);
    const int focus = st->focus;
    const int page = std::max(1, CountPerPage(*st));
    const bool report = IsReport(h);
    // Steps of the arrows: a list runs down its columns, icons across their rows.
    int down = 1, right = 0;
    if (!report) {
        Flow f = FlowOf(*st);
        down = f.columns ? 1 : f.per;
        right = f.columns ? f.per : 1;
    }
    const int first = FirstVisible(*st);
    int next = -1;
    switch (w) {
    case VK_UP: next = focus < 0 ? 0 : (focus - down >= 0 ? focus - down : focus); break;
    case VK_DOWN: next = focus < 0 ? 0 : (focus + down < n ? focus + down : focus); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    case VK_PRIOR: next = focus > first ? first : std::max(0, focus - (page - 1)); break;
    case VK_NEXT: {
        int bottom = std::min(n - 1, first + page - 1);
        next = focus >= 0 && focus < bottom ? bottom : std::min(n - 1, std::max(focus, 0) + page - 1);
        break;
    }
    case VK_LEFT:
    case VK_RIGHT:
        if (report) {
            ScrollTo(h, st->top, st->scrollX + (w == VK_LEFT ? -16 : 16));
            return 0;
        }
        if (focus < 0)
            next = 0;
        else if (w == VK_LEFT)
            next = focus - right >= 0 ? focus - right : focus;
        else
            next = focus + right < n ? focus + right : focus;
        break;
    case VK_SPACE:
        if (focus < 0) {
            if (n > 0) MoveTo(h, 0, false, false);
            return 0;
        }
        if ((st->exStyle & LVS_EX_CHECKBOXES) && !ctrl && !shift) {
            ToggleCheck(h, focus);
            return 0;
        }
        if (ctrl) {
            // Ctrl+Space toggles the focused item.
            UINT s = ItemState(*st, focus, LVIS_SELECTED);
            SetState(h, focus, s ? 0 : LVIS_SELECTED, LVIS_SELECTED);
            if ((st = Get(h))) st->anchor = focus;
        } else {
            MoveTo(h, focus, false, shift);
        }
        return 0;
    case VK_RETURN: {
        if (Notify(h, NM_RETURN).alive && st->focus >= 0) (void)NotifyActivate(h, LVN_ITEMACTIVATE, st->focus, 0, POINT{0, 0});
        return 0;
    }
    default:
        return 0;
    }
    if (n > 0 && next >= 0) MoveTo(h, next, ctrl, shift);
    return 0;
}

void OnChar(HWND h, WPARAM w) {
    State* st = Get(h);
    if (!st || w < 32 || KeyDown(VK_CONTROL) || st->edit) return;
    const tavctl::TypeAhead::Key key = st->typeAhead.Add((wchar_t)w);
    LVFINDINFOW fi{};
    fi.flags = LVFI_PARTIAL | LVFI_WRAP;
    fi.psz = key.text.c_str();
    int start = key.next ? st->focus : st->focus - 1;
    int found = (int)SendMessageW(h, LVM_FINDITEMW, (WPARAM)start, (LPARAM)&fi);
    if (found >= 0) MoveTo(h, found, false, false);
}

// ---------------------------------------------------------------- the label editor

HWND EditLabel(HWND h, int i) {
    State* st = Get(h);
    if (!st) return nullptr;
    if (st->edit) {
        EndEdit(h, i != -1);
        if (!(st = Get(h))) return nullptr;
    }
    if (i < 0 || i >= Count(*st)) return nullptr;
    KillTimer(h, kEditTimer);
    st->editPending = -1;
    if (GetFocus() != h) SetFocus(h);
    EnsureVisible(h, i, FALSE);
    UpdateWindow(h);
    if (!(st = Get(h))) return nullptr;
    RECT rc{};
    GetItemRect(*st, i, LVIR_LABEL, &rc);
    std::wstring text = ItemText(*st, i, 0);
    HWND e = CreateWindowExW(0, L"Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, rc.left,
                             rc.top, std::max<int>(rc.right - rc.left, 8), rc.bottom - rc.top, h, (HMENU)1, nullptr,
                             nullptr);
    if (!e || !(st = Get(h))) return nullptr;
    SendMessageW(e, WM_SETFONT, (WPARAM)FontOf(*st), FALSE);
    SetWindowSubclass(e, LabelEditSubclass, 0, 0);
    st->edit = e;
    st->editItem = i;
    // The parent may refuse; it may also reach the editor through LVM_GETEDITCONTROL.
    std::vector<wchar_t> buf(text.begin(), text.end());
    buf.push_back(0);
    NMLVDISPINFOW di{};
    di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    di.item.iItem = i;
    di.item.pszText = buf.data();
    di.item.cchTextMax = (int)buf.size();
    di.item.lParam = ItemParam(*st, i);
    di.item.state = ItemState(*st, i, LVIS_SELECTED | LVIS_FOCUSED);
    Sent asked = Notify(h, LVN_BEGINLABELEDITW, &di.hdr);
    if (!asked.alive) {
        DestroyWindow(e);
        return nullptr;
    }
    if (asked.result) {
        st->edit = nullptr;
        st->editItem = -1;
        DestroyWindow(e);
        return nullptr;
    }
    if (st->edit != e || !IsWindow(e)) return nullptr;
    ShowWindow(e, SW_SHOW);
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 0, -1);
    return e;
}

void EndEdit(HWND h, bool commit) {
    State* st = Get(h);
    if (!st || !st->edit || st->ending) return;
    st->ending = true;
    HWND e = st->edit;
    const int i = st->editItem;
    std::wstring text;
    if (commit) {
        int len = GetWindowTextLengthW(e);
        text.assign(len + 1, L'\0');
        GetWindowTextW(e, text.data(), len + 1);
        text.resize(len);
    }
    const bool hadFocus = GetFocus() == e;
    std::vector<wchar_t> buf(text.begin(), text.end());
    buf.push_back(0);
    NMLVDISPINFOW di{};
    di.item.mask = LVIF_TEXT | LVIF_PARAM;
    di.item.iItem = i;
    di.item.pszText = commit ? buf.data() : nullptr;
    di.item.cchTextMax = commit ? (int)buf.size() : 0;
    di.item.lParam = ItemParam(*st, i);
    Sent accepted = Notify(h, LVN_ENDLABELEDITW, &di.hdr);
    st = accepted.alive ? Get(h) : nullptr;
    if (st && commit && accepted.result && i >= 0 && i < Count(*st)) {
        bool callback = (GetWindowLongW(h, GWL_STYLE) & LVS_OWNERDATA) ||
                        (i < (int)st->items.size() && st->items[i].cells[0].callback);
        if (callback) {
            // The parent keeps the text: it hears the new one.
            NMLVDISPINFOW set{};
            set.item.mask = LVIF_TEXT;
            set.item.iItem = i;
            set.item.pszText = buf.data();
            set.item.cchTextMax = (int)buf.size();
            set.item.lParam = ItemParam(*st, i);
            (void)Notify(h, LVN_SETDISPINFOW, &set.hdr);
        } else {
            LVITEMW lvi{};
            lvi.iSubItem = 0;
            lvi.pszText = buf.data();
            SendMessageW(h, LVM_SETITEMTEXTW, (WPARAM)i, (LPARAM)&lvi);
        }
    }
    if ((st = Get(h))) {
        st->edit = nullptr;
        st->editItem = -1;
    }
    if (hadFocus && GetFocus() == e) SetFocus(h);
    if (IsWindow(e)) DestroyWindow(e);
    if ((st = Get(h))) {
        st->ending = false;
        InvalidateItem(h, i);
    }
}

}  // namespace tavlv
