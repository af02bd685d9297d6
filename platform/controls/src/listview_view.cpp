// The "SysListView32" window class: layout, scrolling, painting, mouse and
// keyboard, and the label editor.
#include "controls_internal.h"
#include "listview_internal.h"

#include <algorithm>
#include <unordered_map>

namespace tavlv {

namespace {

// SetTimer and KillTimer use this id on the list window, and OnTimer answers false for other ids.
constexpr UINT_PTR kEditTimer = 0x4C56;  // a slow second click edits the label
constexpr int kStateWidth = 16;          // check box place before the icon
constexpr int kTextPad = 4;              // text inset in a cell

using tavctl::Style;

// Gives 0 by 0 without a small image list; callers take a width of 0 to mean there is no icon to
// make room for.
void SmallIconSize(const State& st, int* cx, int* cy) {
    *cx = *cy = 0;
    if (st.imlSmall) ImageList_GetIconSize(st.imlSmall, cx, cy);
}

// Decides whether layout, row height and hit testing reserve the state image place. It depends on
// the list and not on the item, so labels stay aligned even where an item's state image index is
// 0.
bool HasStateImages(const State& st) { return (st.exStyle & LVS_EX_CHECKBOXES) || st.imlState; }

// Cells of the views other than the report view.
struct Flow {
    bool columns;  // LVS_LIST: items run down, then to the next column; icons run across
    int cx, cy;    // cell size
    int per;       // items per column (list) or per row (icons)
};

// Worked out afresh from the client area on each call, so a resize changes which cell an item
// falls in. In a list 200 pixels high with 19-pixel rows, per is 200 / 19 = 10.
Flow FlowOf(State& st) {
    RECT cl;
    GetClientRect(st.self, &cl);
    Flow f{};
    const LONG type = Style(st.self) & LVS_TYPEMASK;
    f.columns = type == LVS_LIST;
    if (type == LVS_ICON) {
        int cx = 32, cy = 32;
        if (st.imlNormal) ImageList_GetIconSize(st.imlNormal, &cx, &cy);
        // A 32-pixel icon would give a 56-pixel cell, which is raised to 75; a 64-pixel icon gives
        // 88.
        f.cx = std::max(cx + 24, 75);
        f.cy = cy + RowHeight(st) + 6;
    } else {
        f.cx = st.listColumnWidth > 0 ? st.listColumnWidth : 150;
        f.cy = RowHeight(st);
    }
    // At least 1 even when the window is smaller than one cell, because Parts, Lines and others
    // divide by per.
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

// Fills client coordinates with the scroll position already taken off, so an item outside the page
// gets a rectangle outside the client area. For an index out of range it returns false and leaves
// *p unwritten.
bool Parts(State& st, int i, RowParts* p) {
    if (i < 0 || i >= Count(st)) return false;
    int l0 = 0, r0 = 0, top = 0, rh = RowHeight(st);
    if (IsReport(st.self)) {
        // Vertical scrolling counts rows, horizontal scrolling pixels. With a 24-pixel header, top
        // row 10 and 19-pixel rows, item 12 starts at 24 + 2 * 19 = 62.
        top = HeaderHeight(st) + (i - st.top) * rh;
        // Without a usable first column its parts shrink to zero width at the scrolled left edge,
        // while the row bounds stay valid.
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
            // Without state images left equals right, so the rectangle is empty and PtInRect finds
            // nothing in it. Otherwise it is a square to the left of the icon, level with its
            // lower edge.
            p->state = RECT{p->icon.left - (HasStateImages(st) ? kStateWidth : 0), p->icon.bottom - kStateWidth,
                            p->icon.left, p->icon.bottom};
            p->label = RECT{l0, p->icon.bottom + 2, r0, top + rh};
            return true;
        }
    }
    int x = l0;
    if (HasStateImages(st)) {
        // From here each part starts where the one before ends and is cut at r0, so a narrow
        // column squeezes the parts and they do not spill into the next column.
        p->state = RECT{x + 2, top, std::min(r0, x + 2 + kStateWidth), top + rh};
        x = p->state.right;
    } else {
        p->state = RECT{x, top, x, top + rh};
    }
    int cx, cy;
    SmallIconSize(st, &cx, &cy);
    // The indent counts in small icon widths: indent 2 with 16-pixel icons shifts by 32 pixels,
    // and without a small image list nothing shifts. Owner-data lists get no indent from st.items.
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
    // The index is one-based and 0 means no image. State bits 0x2000 give index 2, which draws
    // image 1 of the state list, or a checked box when there is no such list.
    int index = (int)((state & LVIS_STATEIMAGEMASK) >> 12);
    if (index <= 0) return;
    // A state image list takes precedence over the built-in check box, even with LVS_EX_CHECKBOXES
    // set.
    if (st.imlState) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(st.imlState, &cx, &cy);
        ImageList_Draw(st.imlState, index - 1, dc, rc.left, (rc.top + rc.bottom - cy) / 2, ILD_TRANSPARENT);
        return;
    }
    // The box is 13 pixels, or less when a narrow column has cut the state rectangle.
    int size = std::min<int>(13, rc.right - rc.left);
    RECT box{rc.left, (rc.top + rc.bottom - size) / 2, rc.left + size, (rc.top + rc.bottom - size) / 2 + size};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (index == 2 ? DFCS_CHECKED : 0));
}

UINT Align(int fmt) {
    // fmt can carry other LVCFMT_ bits as well, so only the justification part is compared.
    switch (fmt & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
    }
}

// One cell's default drawing; false when the parent, asked for the text
// or image, destroyed the list.
[[nodiscard]] bool DrawCell(HDC dc, State& st, int i, int col, const RECT& cell, const RowParts& parts, COLORREF fg,
                            COLORREF bg, bool selected, UINT state) {
    const bool full = (st.exStyle & LVS_EX_FULLROWSELECT) != 0 && IsReport(st.self);
    const bool icons = IconView(st.self);
    // Without the focus a selection shows only under LVS_SHOWSELALWAYS, and then in the button
    // colours chosen below.
    const bool showSel = selected && (st.hasFocus || (Style(st.self) & LVS_SHOWSELALWAYS));
    COLORREF selBk = st.hasFocus ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE);
    COLORREF selFg = st.hasFocus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_BTNTEXT);
    // Asking for the text can run the parent's code, which may destroy the list. Every such call
    // is followed by a test of alive before st is used again.
    Asked<std::wstring> asked = ItemText(st, i, col);
    if (!asked.alive) return false;
    const std::wstring& text = asked.value;

    RECT textRc = cell;
    if (col == 0) {
        // In the first column the text starts after the state image and icon, while the fills
        // further down still cover the whole cell.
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
            // A text 50 pixels wide gets a highlight of 50 + 2 * 4 = 58 pixels, or less if the
            // label is narrower. PaintFocus uses the same sum so that its frame matches the
            // highlight.
            int w = std::min<int>(StringWidth(st, text) + 2 * kTextPad, hi.right - hi.left);
            // The left edge has to move before the right edge is derived from it. In a 75-pixel
            // label a 58-pixel highlight starts 8 pixels in.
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
            Asked<int> image = ItemImage(st, i, 0);
            if (!image.alive) return false;
            if (image.value >= 0)
                ImageList_Draw(st.imlNormal, image.value, dc, parts.icon.left, parts.icon.top, ILD_TRANSPARENT);
        } else if (!icons && st.imlSmall) {
            Asked<int> image = ItemImage(st, i, 0);
            if (!image.alive) return false;
            int cx, cy;
            SmallIconSize(st, &cx, &cy);
            // An icon that does not fit its place in full is left out, not cut. A negative image
            // index means no image.
            if (image.value >= 0 && parts.icon.right - parts.icon.left >= cx)
                ImageList_Draw(st.imlSmall, image.value, dc, parts.icon.left,
                               (parts.icon.top + parts.icon.bottom - cy) / 2, ILD_TRANSPARENT);
        }
    } else if ((st.exStyle & LVS_EX_SUBITEMIMAGES) && st.imlSmall) {
        Asked<int> image = ItemImage(st, i, col);
        if (!image.alive) return false;
        int cx, cy;
        SmallIconSize(st, &cx, &cy);
        if (image.value >= 0 && cell.right - cell.left >= cx + 2) {
            ImageList_Draw(st.imlSmall, image.value, dc, cell.left + 2, (cell.top + cell.bottom - cy) / 2,
                           ILD_TRANSPARENT);
            // The text moves right only when an image was drawn; without one it starts at the
            // cell's left edge.
            textRc.left = cell.left + 2 + cx;
        }
    }
    if (!text.empty()) {
        RECT t = textRc;
        InflateRect(&t, -kTextPad, 0);
        if (t.right > t.left) {
            // The highlight text colour goes only where a highlight was filled. Sub-items of a
            // selected item without full-row selection keep fg.
            const bool onHighlight = showSel && (full || col == 0);
            SetTextColor(dc, onHighlight ? selFg : fg);
            SetBkMode(dc, TRANSPARENT);
            // DT_NOPREFIX shows an ampersand in the text as it is instead of underlining the next
            // letter.
            UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
            // The first column is drawn left-aligned whatever its fmt says; the other report
            // columns follow their own, and the icon view centres.
            fmt |= icons ? DT_CENTER : col == 0 ? DT_LEFT : Align(col < (int)st.cols.size() ? st.cols[col].fmt : 0);
            DrawTextW(dc, text.c_str(), (int)text.size(), &t, fmt);
        }
    }
    return true;
}

// *cd carries data both ways: the parent may change its colours and state bits, while the CDRF_
// flags come back in the result. Callers that must keep the earlier values pass a copy.
Sent CustomDraw(HWND h, NMLVCUSTOMDRAW* cd, DWORD stage) {
    cd->nmcd.dwDrawStage = stage;
    return Notify(h, NM_CUSTOMDRAW, &cd->nmcd.hdr);
}

// One item's drawing, as the item stage of custom drawing left it.
struct ItemPaint {
    HDC dc = nullptr;
    int i = -1;
    RowParts parts{};
    UINT state = 0;         // LVIS_ bits
    // PaintCell works on copies of this, so what the parent changes for one cell does not carry
    // over to the next.
    NMLVCUSTOMDRAW cd{};    // the item stage, with the parent's answer
    // Borrowed from the DC and not owned here. It is either the list's font or the one the parent
    // selected at the item stage.
    HGDIOBJ font = nullptr; // what the item draws with
    COLORREF fg = 0, bg = 0;
    bool perCell = false;   // the parent hears of each cell
};

// Columns in the order the header shows them.
std::vector<int> ColumnOrder(State& st) {
    const int n = ColumnCount(st);
    std::vector<int> order(n);
    // The plain order stands if there is no header or it does not fill the array. With the third
    // of three columns dragged to the front the header gives 2, 0, 1.
    for (int k = 0; k < n; ++k) order[k] = k;
    if (st.header && n > 1) SendMessageW(st.header, HDM_GETORDERARRAY, n, (LPARAM)order.data());
    return order;
}

// One cell with the sub-item stage of custom drawing; false when the
// parent destroyed the list.
[[nodiscard]] bool PaintCell(HWND h, State& st, const ItemPaint& ip, int col, const RECT& clip) {
    // In the views other than the report the single cell is the item's own bounds; in the report
    // ColumnSpan replaces both edges.
    int left = ip.parts.bounds.left, right = ip.parts.bounds.right;
    if (IsReport(h) && !ColumnSpan(st, col, &left, &right)) return true;
    // A cell of no width or outside the clip is passed over before the parent is asked, which also
    // saves the sub-item notification. True here means the list is alive, not that something was
    // drawn.
    if (right <= left || right <= clip.left || left >= clip.right) return true;
    RECT cell{left, ip.parts.bounds.top, right, ip.parts.bounds.bottom};
    COLORREF fg = ip.fg, bg = ip.bg;
    bool sel = (ip.cd.nmcd.uItemState & CDIS_SELECTED) != 0;
    LRESULT cellRes = 0;
    if (ip.perCell) {
        // A copy, so that colours set for this cell leave the item's own answer in ip.cd
        // untouched.
        NMLVCUSTOMDRAW cc = ip.cd;
        cc.nmcd.rc = cell;
        cc.iSubItem = col;
        cc.clrText = ip.fg;
        cc.clrTextBk = ip.bg;
        // The parent may have left another font selected while handling the previous cell, so each
        // cell starts from the item's font.
        SelectObject(ip.dc, ip.font);
        Sent asked = CustomDraw(h, &cc, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
        if (!asked.alive) return false;
        cellRes = asked.result;
        if (cellRes & CDRF_SKIPDEFAULT) return true;
        // A font the parent selected counts only together with CDRF_NEWFONT; otherwise the item's
        // font goes back in before drawing.
        if (!(cellRes & CDRF_NEWFONT)) SelectObject(ip.dc, ip.font);
        fg = cc.clrText == CLR_DEFAULT ? st.text : cc.clrText;
        bg = cc.clrTextBk == CLR_DEFAULT ? st.textBk : cc.clrTextBk;
        // The selection is read back from the answer. A parent that clears CDIS_SELECTED gets the
        // cell drawn in its own colours without the highlight.
        sel = (cc.nmcd.uItemState & CDIS_SELECTED) != 0;
    }
    // The clip region, text colour and background mode set while drawing the cell are undone by
    // RestoreDC. That runs before alive is looked at, so the DC is restored even when the list is
    // gone.
    int saved = SaveDC(ip.dc);
    IntersectClipRect(ip.dc, cell.left, cell.top, cell.right, cell.bottom);
    const bool alive = DrawCell(ip.dc, st, ip.i, col, cell, ip.parts, fg, bg, sel, ip.state);
    RestoreDC(ip.dc, saved);
    if (!alive) return false;
    if (!ip.perCell || !(cellRes & CDRF_NOTIFYPOSTPAINT)) return true;
    // Starts again from the item stage, so the post-paint call does not see the colours given for
    // this cell in the pre-paint answer.
    NMLVCUSTOMDRAW cc = ip.cd;
    cc.nmcd.rc = cell;
    cc.iSubItem = col;
    return CustomDraw(h, &cc, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM).alive;
}

// The focus rectangle of the focused item: around the label, around the row with full-row selection.
[[nodiscard]] bool PaintFocus(HWND h, State& st, const ItemPaint& ip) {
    // CDIS_FOCUS is read from the parent's answer, so a parent that clears it at the item stage
    // suppresses the rectangle.
    if (!(ip.state & LVIS_FOCUSED) || !st.hasFocus || !(ip.cd.nmcd.uItemState & CDIS_FOCUS)) return true;
    RECT f = ip.parts.bounds;
    if (!(st.exStyle & LVS_EX_FULLROWSELECT) || !IsReport(h)) {
        f = ip.parts.label;
        Asked<std::wstring> t = ItemText(st, ip.i, 0);
        if (!t.alive) return false;
        int w = std::min<int>(StringWidth(st, t.value) + 2 * kTextPad, f.right - f.left);
        if (IconView(h)) f.left = (f.left + f.right - w) / 2;
        f.right = f.left + w;
    }
    // Fixed colours, so that the rectangle does not depend on what the parent or the last cell
    // left in the DC.
    SetTextColor(ip.dc, RGB(0, 0, 0));
    SetBkColor(ip.dc, RGB(255, 255, 255));
    if (f.right > f.left) DrawFocusRect(ip.dc, &f);
    return true;
}

// One item with the item stages of custom drawing; false when the parent destroyed the list.
[[nodiscard]] bool PaintItem(HWND h, State& st, HDC dc, int i, LRESULT pre, const RECT& clip) {
    // The steps depend on each other: the state goes into the item notification, its answer
    // settles font and colours for the cells, the focus rectangle goes over the finished cells,
    // and post-paint comes last.
    ItemPaint ip;
    ip.dc = dc;
    ip.i = i;
    if (!Parts(st, i, &ip.parts)) return true;
    Asked<UINT> state = ItemState(st, i, LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK | LVIS_CUT);
    if (!state.alive) return false;
    ip.state = state.value;
    HFONT font = FontOf(st);
    SelectObject(dc, font);

    // A reference into ip, so the parent's answer reaches PaintCell and PaintFocus without being
    // copied back.
    NMLVCUSTOMDRAW& cd = ip.cd;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = ip.parts.bounds;
    cd.nmcd.dwItemSpec = (DWORD_PTR)i;
    cd.nmcd.uItemState = ((ip.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                         ((ip.state & LVIS_FOCUSED) && st.hasFocus ? CDIS_FOCUS : 0) | (st.hot == i ? CDIS_HOT : 0);
    cd.nmcd.lItemlParam = ItemParam(st, i);
    cd.clrText = st.text;
    cd.clrTextBk = st.textBk;
    LRESULT itemRes = 0;
    if (pre & CDRF_NOTIFYITEMDRAW) {
        Sent asked = CustomDraw(h, &cd, CDDS_ITEMPREPAINT);
        if (!asked.alive) return false;
        itemRes = asked.result;
        // The parent drew the item itself: cells, focus rectangle and the item's post-paint stage
        // are all dropped.
        if (itemRes & CDRF_SKIPDEFAULT) return true;
        if (!(itemRes & CDRF_NEWFONT)) SelectObject(dc, font);
    }
    // Read after the answer, so it picks up the parent's font if CDRF_NEWFONT kept it selected.
    ip.font = GetCurrentObject(dc, OBJ_FONT);
    ip.fg = cd.clrText == CLR_DEFAULT ? st.text : cd.clrText;
    ip.bg = cd.clrTextBk == CLR_DEFAULT ? st.textBk : cd.clrTextBk;
    // Sub-item stages exist in the report view only; the other views draw one cell and tell the
    // parent nothing more about it.
    ip.perCell = (itemRes & CDRF_NOTIFYSUBITEMDRAW) && IsReport(h);
    for (int col : ColumnOrder(st))
        if (!PaintCell(h, st, ip, col, clip)) return false;
    if (!PaintFocus(h, st, ip)) return false;
    return !(itemRes & CDRF_NOTIFYPOSTPAINT) || CustomDraw(h, &cd, CDDS_ITEMPOSTPAINT).alive;
}

void PaintGrid(HDC dc, State& st) {
    RECT cl;
    GetClientRect(st.self, &cl);
    const int rh = RowHeight(st);
    const int top = HeaderHeight(st);
    HBRUSH br = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    const int right = std::min<int>(cl.right, TotalWidth(st) - st.scrollX);
    // Lines take the last pixel row of each item and go on below the last item to the bottom of
    // the client area. With a 24-pixel header and 19-pixel rows they lie at y = 42, 61, 80 and so
    // on.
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

// Selects from the anchor to i (with Ctrl the others stay) and focuses i;
// false when the parent destroyed the list.
[[nodiscard]] bool SelectRange(HWND h, State& st, int i, bool ctrl) {
    // The anchor stays put while the other end moves. With anchor 3, going to 7 selects 3 to 7;
    // going to 1 next selects 1 to 3 and clears 4 to 7. Without an anchor i becomes one.
    const int a = st.anchor >= 0 ? st.anchor : i;
    if (st.anchor < 0) st.anchor = i;
    const int lo = std::min(a, i), hi = std::max(a, i);
    // The count is read again each round because the calls inside can run the parent's code.
    for (int k = 0; k < Count(st); ++k) {
        const bool in = k >= lo && k <= hi;
        Asked<UINT> was = ItemState(st, k, LVIS_SELECTED);
        if (!was.alive) return false;
        if (!in && ctrl) continue;
        // SetState is called just for items whose selection really changes.
        if (in != ((was.value & LVIS_SELECTED) != 0) && !SetState(h, k, in ? LVIS_SELECTED : 0, LVIS_SELECTED).alive)
            return false;
    }
    return SetState(h, i, LVIS_FOCUSED, LVIS_FOCUSED).alive;
}

// Moves the focus to i the way the keyboard and mouse do; false when the
// parent destroyed the list.
[[nodiscard]] bool MoveTo(HWND h, int i, bool ctrl, bool shift) {
    // Shift extends from the anchor, Ctrl moves the focus alone, and a plain move selects i alone
    // and makes it the new anchor. LVS_SINGLESEL turns all of these into the plain move. An index
    // out of range does nothing and counts as alive.
    State* st = Get(h);
    if (!st || i < 0 || i >= Count(*st)) return true;
    const bool single = (Style(h) & LVS_SINGLESEL) != 0;
    bool alive;
    if (shift && !single) {
        alive = SelectRange(h, *st, i, ctrl);
    } else if (ctrl && !single) {
        alive = SetState(h, i, LVIS_FOCUSED, LVIS_FOCUSED).alive;
    } else {
        alive = SelectOnly(h, i);
        if (alive) st->anchor = i;
    }
    return alive && EnsureVisible(h, i, FALSE).alive;
}

UINT KeyFlags() {
    return (KeyDown(VK_MENU) ? LVKF_ALT : 0) | (KeyDown(VK_CONTROL) ? LVKF_CONTROL : 0) |
           (KeyDown(VK_SHIFT) ? LVKF_SHIFT : 0);
}

// Also used with item -1, which tells the parent of a click off the items.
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

// Checks or unchecks item i; false when the parent destroyed the list.
[[nodiscard]] bool ToggleCheck(HWND h, int i) {
    State* st = Get(h);
    if (!st) return true;
    Asked<UINT> s = ItemState(*st, i, LVIS_STATEIMAGEMASK);
    if (!s.alive) return false;
    // Image 2 is checked and becomes 1; any other value, including 0 for no image yet, becomes 2.
    UINT next = ((s.value >> 12) == 2) ? INDEXTOSTATEIMAGEMASK(1) : INDEXTOSTATEIMAGEMASK(2);
    return SetState(h, i, next, LVIS_STATEIMAGEMASK).alive;
}

// ---------------------------------------------------------------- the label editor

LRESULT CALLBACK LabelEditSubclass(HWND e, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    HWND list = GetParent(e);
    State* st = list ? Get(list) : nullptr;
    // False once EndEdit or BeginEditing has cleared st->edit. Messages that arrive while the
    // editor is being destroyed then do not end the edit a second time.
    const bool mine = st && st->edit == e;
    switch (msg) {
    case WM_GETDLGCODE:
        // Inside a dialog, Enter and Esc would otherwise go to the default and cancel buttons and
        // not reach the editor.
        return DefSubclassProc(e, msg, w, l) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        // Enter commits and Esc cancels. EndEdit normally destroys e, so the message stops here
        // and is not passed on.
        if (mine && (w == VK_RETURN || w == VK_ESCAPE)) {
            (void)EndEdit(list, w == VK_RETURN);
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters that follow the Enter and Esc key presses are swallowed, since a
        // single-line edit control beeps at them.
        if (w == L'\r' || w == 27) return 0;
        break;
    case WM_KILLFOCUS: {
        // The control handles losing the focus first, because EndEdit can destroy it.
        LRESULT r = DefSubclassProc(e, msg, w, l);
        // st->ending is set while the parent hears LVN_ENDLABELEDIT; if it takes the focus then,
        // for example with a message box, the edit is not ended again.
        if (mine && !st->ending) (void)EndEdit(list, true);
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

// Measures in a memory DC of its own, so it also works outside painting, as hit testing needs. The
// old font goes back in before the DC is deleted.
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
    // 0 means not measured yet. The height is kept after that, so a new font takes effect here
    // only if fontHeight is reset to 0. The lower limit of 1 keeps the row height a valid divisor.
    if (!st.fontHeight) {
        st.fontHeight = std::max<int>(1, tavctl::FontMetrics(FontOf(st)).tmHeight);
    }
    // A 13-pixel font gives 16; 16-pixel small icons raise that to 17. State images ask for at
    // least 15.
    int h = st.fontHeight + 3;
    int cx, cy;
    SmallIconSize(st, &cx, &cy);
    h = std::max(h, cy + 1);
    if (HasStateImages(st)) h = std::max(h, 15);
    return h;
}

int HeaderHeight(State& st) {
    // A hidden header takes no room. IsWindowVisible also looks at the parent windows, so the
    // height is 0 while the list itself is hidden.
    if (!IsReport(st.self) || !st.header || !IsWindowVisible(st.header)) return 0;
    RECT rc;
    GetWindowRect(st.header, &rc);
    return rc.bottom - rc.top;
}

int LineHeight(State& st) { return IsReport(st.self) ? RowHeight(st) : FlowOf(st).cy; }

// Counts what the vertical scroll bar moves by: items in the report, rows of cells in the icon
// views. 23 icons at 5 per row make (23 + 4) / 5 = 5 lines.
int Lines(State& st) {
    if (IsReport(st.self)) return Count(st);
    Flow f = FlowOf(st);
    return f.columns ? 0 : (Count(st) + f.per - 1) / f.per;  // a list scrolls sideways only
}

int VisibleLines(State& st) {
    RECT cl;
    GetClientRect(st.self, &cl);
    // Counts whole lines only: 200 pixels less a 24-pixel header hold 176 / 19 = 9 rows. The
    // result can be 0, so callers that step by a page raise it to 1.
    return std::max(0, (int)(cl.bottom - HeaderHeight(st)) / LineHeight(st));
}

// The largest top that still fills the page: 50 lines with 9 visible give 41. It is 0 for a list,
// which does not scroll vertically.
int MaxTop(State& st) { return std::max(0, Lines(st) - VisibleLines(st)); }

int FirstVisible(State& st) {
    if (IsReport(st.self)) return st.top;
    Flow f = FlowOf(st);
    // A column that is partly scrolled out still counts as the first one: scrollX 200 with
    // 150-pixel columns of 10 items gives item 10.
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

// The header control holds the column widths and order, and col is the column's index, not its
// place on screen. The edges come back in client coordinates; on false they are left unwritten.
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
        // A list is as wide as its columns: 23 items at 10 per column and 150 pixels each give 3 *
        // 150 = 450.
        return f.columns ? (Count(st) + f.per - 1) / f.per * f.cx : f.per * f.cx;
    }
    int w = 0;
    for (int c = 0; c < (int)st.cols.size(); ++c) {
        int l, r;
        // The rightmost edge is the width, whatever order the columns are in. Adding scrollX
        // cancels what ColumnSpan took off.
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
    // The image place is kept for each sub-item when the style and a small image list are there,
    // whether or not the item has an image.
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

// Returns the item and fills *ht. A miss is -1 with alive true; alive false means that asking for
// a text destroyed the list. Outside the client area the direction flags can combine, such as
// above and to the left.
Asked<int> HitTest(State& st, LVHITTESTINFO* ht, bool subItems) {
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
    if (ht->flags) return {-1, true};
    const int head = HeaderHeight(st);
    int row = -1, col = -1;
    if (IsReport(st.self)) {
        // At y = 70 with a 24-pixel header, 19-pixel rows and top row 10, the row is 10 + 46 / 19
        // = 12. A point on the header belongs to no row.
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
        // The strip left over beside the last full cell belongs to no item. Without the test, slot
        // 5 of 5 per row would count as the first item of the next row.
        if (slot < f.per) row = line * f.per + slot;
        RowParts cell;
        // Parts rejects -1 and cells past the last item, so the parent is not asked for a text
        // there.
        if (Parts(st, row, &cell)) {
            RECT label = cell.label;
            Asked<std::wstring> t = ItemText(st, row, 0);
            if (!t.alive) return {-1, false};
            int w = std::min<int>(StringWidth(st, t.value) + 2 * kTextPad, label.right - label.left);
            if (IconView(st.self)) label.left = (label.left + label.right - w) / 2;
            label.right = label.left + w;
            if (PtInRect(&cell.icon, pt) || PtInRect(&label, pt) ||
                (HasStateImages(st) && PtInRect(&cell.state, pt)))
                col = 0;
        }
    }
    // Also catches the empty space below the last report row.
    if (row < 0 || row >= Count(st)) {
        ht->flags = LVHT_NOWHERE;
        return {-1, true};
    }
    RowParts p;
    Parts(st, row, &p);
    if (col < 0) {
        ht->flags = LVHT_NOWHERE;
        return {-1, true};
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
        return {-1, true};
    }
    ht->flags = flags;
    ht->iItem = row;
    // Without subItems the field keeps the 0 set at the start, even when full-row selection let a
    // sub-item count as a hit.
    if (subItems) ht->iSubItem = col;
    return {row, true};
}

void UpdateScrollBars(HWND h) {
    State* st = Get(h);
    if (!st || st->updatingBars || (Style(h) & LVS_NOSCROLL)) return;
    // SetScrollInfo can resize the client area and so send WM_SIZE in the middle of this work; the
    // flag makes a nested call return at once.
    st->updatingBars = true;
    // Showing or hiding a bar changes the client area: settle in a few rounds.
    for (int round = 0; round < 3; ++round) {
        RECT before;
        GetClientRect(h, &before);
        const int page = VisibleLines(*st);
        const int n = Lines(*st);
        // The items may have become fewer or the window taller since top was set, so it is
        // corrected before it goes to the bar.
        st->top = std::clamp(st->top, 0, MaxTop(*st));
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // The bar stops at nMax - nPage + 1. For 50 rows and a page of 9 that is 49 - 9 + 1 = 41,
        // the same as MaxTop.
        si.nMax = std::max(0, n - 1);
        si.nPage = (UINT)page;
        si.nPos = st->top;
        SetScrollInfo(h, SB_VERT, &si, TRUE);
        const int total = TotalWidth(*st);
        st->scrollX = std::clamp(st->scrollX, 0, std::max<int>(0, total - before.right));
        si.nMax = std::max(0, total - 1);
        si.nPage = (UINT)std::max<LONG>(0, before.right);
        si.nPos = st->scrollX;
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
        RECT after;
        GetClientRect(h, &after);
        // An unchanged client area means the figures still hold. The limit of three rounds ends
        // the case where each bar keeps changing the need for the other.
        if (EqualRect(&before, &after)) break;
    }
    st->updatingBars = false;
}

void Layout(HWND h) {
    State* st = Get(h);
    if (!st) return;
    // The header is placed before the scroll bars are computed, because HeaderHeight reads its
    // real window size and the number of visible lines depends on it.
    if (st->header) {
        RECT cl;
        GetClientRect(h, &cl);
        if (IsReport(h)) {
            WINDOWPOS wp{};
            HDLAYOUT lay{&cl, &wp};
            SendMessageW(st->header, HDM_LAYOUT, 0, (LPARAM)&lay);
            int total = TotalWidth(*st);
            // The header window is moved left by scrollX, so it is made that much wider to still
            // reach the right edge: 300 pixels of client width at scrollX 50 need 350.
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

bool ScrollTo(HWND h, int top, int x) {
    State* st = Get(h);
    if (!st) return true;
    RECT cl;
    GetClientRect(h, &cl);
    // Callers may pass positions beyond either end, as the sideways arrow keys do; both values are
    // brought into range before the comparison, so a scroll at the end changes nothing.
    top = std::clamp(top, 0, MaxTop(*st));
    x = std::clamp(x, 0, std::max<int>(0, TotalWidth(*st) - cl.right));
    if (top == st->top && x == st->scrollX) return true;
    // The editor is a child window placed over its label and would stay behind when the items
    // move, so its text is committed first. False is returned only if that ended with the list
    // destroyed.
    if (st->edit && !EndEdit(h, true)) return false;
    const bool moved = x != st->scrollX;
    st->top = top;
    st->scrollX = x;
    // A sideways move needs the header shifted too, which Layout does.
    if (moved) Layout(h);
    UpdateScrollBars(h);
    InvalidateRect(h, nullptr, TRUE);
    return true;
}

Done EnsureVisible(HWND h, int i, BOOL partial) {
    State* st = Get(h);
    // No such item, but the list is alive; the two results are separate.
    if (!st || i < 0 || i >= Count(*st)) return {false, true};
    if (!IsReport(h) && FlowOf(*st).columns) {
        // A list scrolls sideways to the column of the item.
        Flow f = FlowOf(*st);
        RECT cl;
        GetClientRect(h, &cl);
        // Item 23 at 10 per column and 150 pixels lies at 300 to 450. In a 200-pixel client area
        // at scrollX 0 that gives x = 450 - 200 = 250, just enough to show the whole column. With
        // partial, a column already showing in part stays where it is.
        int left = i / f.per * f.cx, x = st->scrollX;
        if (left < x)
            x = left;
        else if (left + f.cx > x + cl.right && !(partial && left < x + cl.right))
            x = left + f.cx - cl.right;
        return {true, ScrollTo(h, st->top, x)};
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
    return {true, ScrollTo(h, top, st->scrollX)};
}

void InvalidateItem(HWND h, int i) {
    State* st = Get(h);
    RECT rc{};
    if (!st || !GetItemRect(*st, i, LVIR_BOUNDS, &rc)) return;
    RECT cl;
    GetClientRect(h, &cl);
    // The whole width of the client area is redrawn, not just the item's own bounds.
    rc.left = cl.left;
    rc.right = cl.right;
    InvalidateRect(h, &rc, TRUE);
}

// ---------------------------------------------------------------- painting

// The items the paint area touches: report rows from the first it reaches;
// in the other views every cell of the page (and a partial line after it).
// False when the parent destroyed the list.
[[nodiscard]] bool PaintItems(HWND h, State& st, HDC dc, LRESULT pre, const RECT& cl, const RECT& area) {
    const bool report = IsReport(h);
    const int rh = RowHeight(st);
    const int head = HeaderHeight(st);
    // A paint area that starts in the header makes the division negative or zero, and the lower
    // limit keeps top as the first row. At area.top 70 with a 24-pixel header and 19-pixel rows
    // painting starts two rows further down.
    const int first = report ? std::max(st.top, st.top + (int)(area.top - head) / rh) : FirstVisible(st);
    const int last = report ? std::min(Count(st) - 1, st.top + (int)(cl.bottom - head + rh - 1) / rh)
                            : std::min(Count(st) - 1, first + CountPerPage(st) + 2 * FlowOf(st).per);
    if ((Style(h) & LVS_OWNERDATA) && first <= last) {
        // The parent may fetch the rows about to be drawn in one go.
        NMLVCACHEHINT hint{};
        hint.iFrom = first;
        hint.iTo = last;
        if (!Notify(h, LVN_ODCACHEHINT, &hint.hdr).alive) return false;
    }
    // The count is checked again for each item, since the parent runs during painting and could
    // remove some.
    for (int i = first; i <= last && i < Count(st); ++i) {
        RECT b{};
        GetItemRect(st, i, LVIR_BOUNDS, &b);
        // Report rows go straight down, so the first one below the area ends the loop. In the
        // other views cells outside the area are skipped one by one.
        if (report && (b.top >= area.bottom || b.top >= cl.bottom)) break;
        RECT hit;
        if (!IntersectRect(&hit, &b, &area)) continue;
        if (!PaintItem(h, st, dc, i, pre, area)) return false;
    }
    // Drawn after the rows, whose background fills would otherwise cover the lines.
    if ((st.exStyle & LVS_EX_GRIDLINES) && report) PaintGrid(dc, st);
    return true;
}

// The whole view between the custom draw stages before and after it.
[[nodiscard]] bool PaintView(HWND h, State& st, HDC dc, const RECT* clip) {
    RECT cl;
    GetClientRect(h, &cl);
    const RECT area = clip ? *clip : cl;
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = cl;
    cd.clrText = st.text;
    cd.clrTextBk = st.textBk;
    Sent prepaint = CustomDraw(h, &cd, CDDS_PREPAINT);
    if (!prepaint.alive) return false;
    const LRESULT pre = prepaint.result;
    // Unlike at the item stage, CDRF_SKIPDEFAULT here drops the items but a requested post-paint
    // notification still follows.
    if (!(pre & CDRF_SKIPDEFAULT) && !PaintItems(h, st, dc, pre, cl, area)) return false;
    return !(pre & CDRF_NOTIFYPOSTPAINT) || CustomDraw(h, &cd, CDDS_POSTPAINT).alive;
}

void Paint(HWND h, HDC dc, const RECT* clip) {
    State* st = Get(h);
    if (!st) return;
    HGDIOBJ oldFont = SelectObject(dc, FontOf(*st));
    (void)PaintView(h, *st, dc, clip);
    // The DC belongs to the caller, so its font is put back even if the list was destroyed while
    // painting.
    SelectObject(dc, oldFont);
}

// ---------------------------------------------------------------- mouse

// A right press selects the item under it unless it is selected already;
// off the items it deselects them all.
void RightPress(HWND h, State& st, int item, bool ctrl, bool shift) {
    if (item < 0) {
        if (!ctrl && !shift) (void)SetState(h, -1, 0, LVIS_SELECTED);
        return;
    }
    Asked<UINT> s = ItemState(st, item, LVIS_SELECTED);
    if (!s.alive || (s.value & LVIS_SELECTED)) return;
    if (SelectOnly(h, item)) st.anchor = item;
}

// A left press on an item: with Ctrl its selection toggles, otherwise the
// focus moves there; a press on the label of the one selected, focused item
// edits it once released. False when the parent destroyed the list.
[[nodiscard]] bool LeftPressItem(HWND h, State& st, int item, const LVHITTESTINFO& ht, bool hadFocus, bool ctrl,
                                 bool shift) {
    // The state and the selected count are read before the press changes them, because the
    // decision about editing below is about how things stood when the button went down.
    Asked<UINT> was = ItemState(st, item, LVIS_SELECTED | LVIS_FOCUSED);
    if (!was.alive) return false;
    Asked<int> selected = SelectedCount(st);
    if (!selected.alive) return false;
    if (ctrl && !shift) {
        // The item gets the focus either way; Ctrl toggles only its selection.
        UINT next = (was.value & LVIS_SELECTED) ? LVIS_FOCUSED : (LVIS_SELECTED | LVIS_FOCUSED);
        if (!SetState(h, item, next, LVIS_SELECTED | LVIS_FOCUSED).alive) return false;
        st.anchor = item;
    } else if (!MoveTo(h, item, ctrl, shift)) {
        return false;
    }
    // The first click on an item therefore just selects it. A second plain click on its label,
    // with the list already focused and nothing else selected, arms the edit.
    st.editOnUp = (Style(h) & LVS_EDITLABELS) && hadFocus && !ctrl && !shift && selected.value == 1 &&
                  (was.value & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED) &&
                  (ht.flags & LVHT_ONITEMLABEL) && ht.iSubItem == 0;
    return true;
}

// The item a press lands on, once the list has the focus (taking it tells
// the parent, NM_SETFOCUS, which may destroy the list).
Asked<int> FocusAndHitTest(HWND h, State& st, POINT pt, LVHITTESTINFO* ht) {
    // Any new press cancels a waiting label edit, so a double click does not also open the editor.
    KillTimer(h, kEditTimer);
    st.editPending = -1;
    if (GetFocus() != h) SetFocus(h);
    if (!IsWindow(h)) return {-1, false};
    ht->pt = pt;
    return HitTest(st, ht, true);
}

// Clicks on sub-items select only with full-row selection.
int ClickedRow(const State& st, int item, const LVHITTESTINFO& ht) {
    // The hit test reports sub-items as well, so without full-row selection such a hit is turned
    // here into a click off the items. Right presses and releases use the hit as it is.
    return item >= 0 && ht.iSubItem > 0 && !(st.exStyle & LVS_EX_FULLROWSELECT) ? -1 : item;
}

bool OnCheckBox(const State& st, int item, const LVHITTESTINFO& ht) {
    return item >= 0 && (ht.flags & LVHT_ONITEMSTATEICON) && (st.exStyle & LVS_EX_CHECKBOXES);
}

void OnButtonDown(HWND h, bool right, POINT pt, UINT keys) {
    State* st = Get(h);
    if (!st) return;
    // Has to be read before FocusAndHitTest takes the focus; otherwise the click that brings the
    // focus to the list could already start an edit.
    const bool hadFocus = GetFocus() == h;
    LVHITTESTINFO ht{};
    Asked<int> hit = FocusAndHitTest(h, *st, pt, &ht);
    if (!hit.alive) return;
    const bool ctrl = (keys & MK_CONTROL) != 0, shift = (keys & MK_SHIFT) != 0;
    if (right) {
        RightPress(h, *st, hit.value, ctrl, shift);
        return;
    }
    const int item = ClickedRow(*st, hit.value, ht);
    st->editOnUp = false;
    // A press on the box changes the check alone: selection, tracking and capture are left as they
    // are.
    if (OnCheckBox(*st, item, ht)) {
        (void)ToggleCheck(h, item);
        return;
    }
    bool alive;
    if (item >= 0)
        alive = LeftPressItem(h, *st, item, ht, hadFocus, ctrl, shift);
    else
        alive = ctrl || shift || SetState(h, -1, 0, LVIS_SELECTED).alive;
    if (!alive) return;
    // From here OnMouseMove can turn the press into a drag and OnLButtonUp into a click. The
    // capture brings the release here even when it happens outside the window.
    st->tracking = true;
    st->downItem = item;
    st->downSub = ht.iSubItem;
    st->downPt = pt;
    SetCapture(h);
}

void OnMouseMove(HWND h, POINT pt) {
    State* st = Get(h);
    if (!st || !st->tracking || st->downItem < 0) return;
    // Within the system's drag distance on both axes the press can still become a click.
    if (std::abs(pt.x - st->downPt.x) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(pt.y - st->downPt.y) <= GetSystemMetrics(SM_CYDRAG))
        return;
    // Tracking ends before the parent hears of the drag, so one press starts at most one drag and
    // its release sends no NM_CLICK.
    st->tracking = false;
    st->editOnUp = false;
    if (GetCapture() == h) ReleaseCapture();
    NMLISTVIEW nm{};
    nm.iItem = st->downItem;
    // The parent gets the point where the button went down, not the current one.
    nm.ptAction = st->downPt;
    nm.lParam = ItemParam(*st, st->downItem);
    (void)Notify(h, LVN_BEGINDRAG, &nm.hdr);
}

void OnLButtonUp(HWND h, POINT pt) {
    State* st = Get(h);
    if (!st || !st->tracking) return;
    // Copied first, because ReleaseCapture sends WM_CAPTURECHANGED, and OnCaptureChanged clears
    // the flag.
    const bool editOnUp = st->editOnUp;
    st->tracking = false;
    if (GetCapture() == h) ReleaseCapture();
    const int item = st->downItem, sub = st->downSub;
    if (editOnUp && item >= 0) {
        LVHITTESTINFO ht{};
        ht.pt = pt;
        Asked<int> hit = HitTest(*st, &ht, false);
        if (!hit.alive) return;
        // The edit starts only if the button is released over the item it was pressed on.
        if (hit.value == item) {
            st->editPending = item;
            // Waits out the double-click time, so that a second press can still cancel the edit in
            // FocusAndHitTest.
            SetTimer(h, kEditTimer, GetDoubleClickTime(), nullptr);
        }
    }
    st->editOnUp = false;
    (void)NotifyActivate(h, NM_CLICK, item, sub, pt);
}

void OnLButtonDblClk(HWND h, POINT pt) {
    State* st = Get(h);
    if (!st) return;
    LVHITTESTINFO ht{};
    Asked<int> hit = FocusAndHitTest(h, *st, pt, &ht);
    if (!hit.alive) return;
    const int item = ClickedRow(*st, hit.value, ht);
    if (OnCheckBox(*st, item, ht)) {
        (void)ToggleCheck(h, item);
        return;
    }
    if (item >= 0) {
        Asked<UINT> state = ItemState(*st, item, LVIS_SELECTED | LVIS_FOCUSED);
        if (!state.alive) return;
        // The first click has normally selected and focused the item already, so the selection is
        // touched only if that no longer holds.
        if (state.value != (LVIS_SELECTED | LVIS_FOCUSED) && !MoveTo(h, item, false, false)) return;
    }
    if (NotifyActivate(h, NM_DBLCLK, item, ht.iSubItem, pt).alive && item >= 0)
        (void)NotifyActivate(h, LVN_ITEMACTIVATE, item, ht.iSubItem, pt);
}

bool OnRButtonUp(HWND h, POINT pt) {
    State* st = Get(h);
    if (!st) return true;
    LVHITTESTINFO ht{};
    ht.pt = pt;
    Asked<int> hit = HitTest(*st, &ht, true);
    if (!hit.alive) return true;
    Sent asked = NotifyActivate(h, NM_RCLICK, hit.value, ht.iSubItem, pt);
    // True when the list is gone or the parent answered NM_RCLICK with a nonzero value.
    return !asked.alive || asked.result;
}

void OnCaptureChanged(HWND h, HWND gainer) {
    State* st = Get(h);
    // The list taking the capture again keeps the press; any other window getting it, or a
    // release, drops it.
    if (!st || gainer == h) return;
    st->tracking = false;
    st->editOnUp = false;
}

bool OnTimer(HWND h, UINT_PTR id) {
    State* st = Get(h);
    if (!st || id != kEditTimer) return false;
    // SetTimer repeats until it is killed, and one edit is wanted.
    KillTimer(h, kEditTimer);
    int item = st->editPending;
    st->editPending = -1;
    if (item < 0 || GetFocus() != h) return true;
    // Selection and focus may have changed during the wait, so both are checked again before the
    // editor opens.
    Asked<UINT> state = ItemState(*st, item, LVIS_SELECTED | LVIS_FOCUSED);
    if (state.alive && state.value == (LVIS_SELECTED | LVIS_FOCUSED)) EditLabel(h, item);
    return true;
}

// ---------------------------------------------------------------- keyboard

// The item a navigation key moves the focus to, -1 for none. The arrows of a
// list run down its columns, of the icon views across their rows.
int KeyTarget(HWND h, State& st, WPARAM vk) {
    const int n = Count(st);
    const int focus = st.focus;
    const int page = std::max(1, CountPerPage(st));
    int down = 1, right = 0;
    if (!IsReport(h)) {
        Flow f = FlowOf(st);
        // Steps are in item indexes. Icons at 5 per row move 5 for down and 1 for right; a list
        // with 10 per column moves 1 for down and 10 for right. A step past either end leaves the
        // focus where it is.
        down = f.columns ? 1 : f.per;
        right = f.columns ? f.per : 1;
    }
    const int first = FirstVisible(st);
    switch (vk) {
    case VK_UP: return focus < 0 ? 0 : (focus - down >= 0 ? focus - down : focus);
    case VK_DOWN: return focus < 0 ? 0 : (focus + down < n ? focus + down : focus);
    case VK_HOME: return 0;
    case VK_END: return n - 1;
    // Goes to the top of the page first, then back by a page less one item. With first 20 and a
    // page of 9, focus 25 goes to 20, and from there to 12.
    case VK_PRIOR: return focus > first ? first : std::max(0, focus - (page - 1));
    case VK_NEXT: {
        int bottom = std::min(n - 1, first + page - 1);
        // The mirror case: with first 20 and a page of 9 the bottom is 28, so focus 25 goes to 28
        // and from there to 28 + 8 = 36, at most the last item.
        return focus >= 0 && focus < bottom ? bottom : std::min(n - 1, std::max(focus, 0) + page - 1);
    }
    case VK_LEFT:
        if (focus < 0) return 0;
        return focus - right >= 0 ? focus - right : focus;
    case VK_RIGHT:
        if (focus < 0) return 0;
        return focus + right < n ? focus + right : focus;
    default:
        return -1;
    }
}

// Space goes to the focused item (the first when none), toggles its check
// box, or with Ctrl its selection. False when the parent destroyed the list.
[[nodiscard]] bool OnSpace(HWND h, State& st, bool ctrl, bool shift) {
    const int focus = st.focus;
    // In an empty list there is nothing to do, and true says the list is alive.
    if (focus < 0) return Count(st) == 0 || MoveTo(h, 0, false, false);
    if ((st.exStyle & LVS_EX_CHECKBOXES) && !ctrl && !shift) return ToggleCheck(h, focus);
    // With Shift the selection extends from the anchor to the focused item; without it that item
    // becomes the only one selected.
    if (!ctrl) return MoveTo(h, focus, false, shift);
    Asked<UINT> s = ItemState(st, focus, LVIS_SELECTED);
    if (!s.alive || !SetState(h, focus, s.value ? 0 : LVIS_SELECTED, LVIS_SELECTED).alive) return false;
    st.anchor = focus;
    return true;
}

LRESULT OnKeyDown(HWND h, WPARAM w, LPARAM l) {
    NMLVKEYDOWN kd{};
    kd.wVKey = (WORD)w;
    kd.flags = (UINT)HIWORD(l);
    // The parent's answer is ignored; only whether the list survived it matters.
    if (!Notify(h, LVN_KEYDOWN, &kd.hdr).alive) return 0;
    State* st = Get(h);
    if (!st) return 0;
    const bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
    switch (w) {
    case VK_SPACE:
        (void)OnSpace(h, *st, ctrl, shift);
        return 0;
    case VK_RETURN:
        if (Notify(h, NM_RETURN).alive && st->focus >= 0)
            (void)NotifyActivate(h, LVN_ITEMACTIVATE, st->focus, 0, POINT{0, 0});
        return 0;
    case VK_LEFT:
    case VK_RIGHT:
        // The report view scrolls sideways.
        if (IsReport(h)) {
            (void)ScrollTo(h, st->top, st->scrollX + (w == VK_LEFT ? -16 : 16));
            return 0;
        }
        break;
    }
    const int next = KeyTarget(h, *st, w);
    // KeyTarget can return 0 for an empty list, for example for Home, hence the test of the count.
    if (Count(*st) > 0 && next >= 0) (void)MoveTo(h, next, ctrl, shift);
    return 0;
}

void OnChar(HWND h, WPARAM w) {
    State* st = Get(h);
    // Codes below 32 are control characters such as Enter, Tab and Esc and must not enter the
    // search text. A space does pass.
    if (!st || w < 32 || KeyDown(VK_CONTROL) || st->edit) return;
    const tavctl::TypeAhead::Key key = st->typeAhead.Add((wchar_t)w);
    LVFINDINFOW fi{};
    fi.flags = LVFI_PARTIAL | LVFI_WRAP;
    // Points into key.text, so key has to live until FindItem returns.
    fi.psz = key.text.c_str();
    // Unless key.next is set the start lies one item earlier: with the focus on 5 it is 4,
    // otherwise 5. LVFI_WRAP lets the search continue past the end of the list.
    int start = key.next ? st->focus : st->focus - 1;
    Asked<int> found = FindItem(h, start, &fi);
    if (found.alive && found.value >= 0) (void)MoveTo(h, found.value, false, false);
}

// ---------------------------------------------------------------- the label editor

// The editor over item i's label, not shown yet; making a child tells the
// list's parent (WM_PARENTNOTIFY): null when it destroyed the list.
HWND MakeLabelEditor(HWND h, State& st, int i, const std::wstring& text) {
    RECT rc{};
    GetItemRect(st, i, LVIR_LABEL, &rc);
    // Created without WS_VISIBLE; EditLabel shows it after the parent has agreed to the edit.
    HWND e = CreateWindowExW(0, L"Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, rc.left,
                             rc.top, std::max<int>(rc.right - rc.left, 8), rc.bottom - rc.top, h, (HMENU)1, nullptr,
                             nullptr);
    if (!e || !IsWindow(h)) return nullptr;
    SendMessageW(e, WM_SETFONT, (WPARAM)FontOf(st), FALSE);
    SetWindowSubclass(e, LabelEditSubclass, 0, 0);
    // From here on LabelEditSubclass and EndEdit treat e as the running edit.
    st.edit = e;
    st.editItem = i;
    return e;
}

// LVN_BEGINLABELEDIT: the parent may refuse; it may also reach the editor
// through LVM_GETEDITCONTROL. True when editing goes on.
bool BeginEditing(HWND h, State& st, HWND e, int i, const std::wstring& text) {
    // The notification takes a writable, zero-terminated buffer, so the text is copied.
    std::vector<wchar_t> buf(text.begin(), text.end());
    buf.push_back(0);
    NMLVDISPINFOW di{};
    di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    di.item.iItem = i;
    di.item.pszText = buf.data();
    di.item.cchTextMax = (int)buf.size();
    di.item.lParam = ItemParam(st, i);
    Asked<UINT> state = ItemState(st, i, LVIS_SELECTED | LVIS_FOCUSED);
    if (!state.alive) return false;
    di.item.state = state.value;
    Sent asked = Notify(h, LVN_BEGINLABELEDITW, &di.hdr);
    if (!asked.alive) return false;
    if (asked.result) {
        // Cleared before the window is destroyed, so that losing the focus on the way does not
        // count as the end of an edit.
        st.edit = nullptr;
        st.editItem = -1;
        DestroyWindow(e);
        return false;
    }
    // The parent may have ended this edit, or begun another, while handling the notification.
    return st.edit == e && IsWindow(e);
}

HWND EditLabel(HWND h, int i) {
    State* st = Get(h);
    if (!st) return nullptr;
    // Index -1 cancels a running edit; any other index commits it, even one that turns out not to
    // exist.
    if (st->edit && !EndEdit(h, i != -1)) return nullptr;
    if (i < 0 || i >= Count(*st)) return nullptr;
    KillTimer(h, kEditTimer);
    st->editPending = -1;
    if (GetFocus() != h) SetFocus(h);
    // The edited item becomes the selected and focused one.
    if (!IsWindow(h) || !SelectOnly(h, i) || !IsWindow(h) || i >= Count(*st)) return nullptr;
    // Scrolling comes before the editor is made, because the editor is placed at the label's
    // position at that moment.
    if (!EnsureVisible(h, i, FALSE).alive) return nullptr;
    UpdateWindow(h);  // drawing asks the parent too
    // The parent may have destroyed the list or removed items during the drawing, so both are
    // checked again.
    if (!IsWindow(h) || i >= Count(*st)) return nullptr;
    Asked<std::wstring> text = ItemText(*st, i, 0);
    if (!text.alive) return nullptr;
    HWND e = MakeLabelEditor(h, *st, i, text.value);
    if (!e || !BeginEditing(h, *st, e, i, text.value)) return nullptr;
    ShowWindow(e, SW_SHOW);
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 0, -1);
    return e;
}

// LVN_ENDLABELEDIT; an accepted text goes to the item, or to the parent
// that keeps the text (LVN_SETDISPINFO). False when the parent destroyed the list.
[[nodiscard]] bool TellEditEnded(HWND h, State& st, int i, bool commit, const std::wstring& text) {
    std::vector<wchar_t> buf(text.begin(), text.end());
    buf.push_back(0);
    NMLVDISPINFOW di{};
    di.item.mask = LVIF_TEXT | LVIF_PARAM;
    di.item.iItem = i;
    // A null text tells the parent that the edit was cancelled.
    di.item.pszText = commit ? buf.data() : nullptr;
    di.item.cchTextMax = commit ? (int)buf.size() : 0;
    di.item.lParam = ItemParam(st, i);
    Sent accepted = Notify(h, LVN_ENDLABELEDITW, &di.hdr);
    if (!accepted.alive) return false;
    // A nonzero answer accepts the text. The index is checked again because the parent may have
    // deleted items while it was asked.
    if (!commit || !accepted.result || i < 0 || i >= Count(st)) return true;
    const bool callback =
        (Style(h) & LVS_OWNERDATA) || (i < (int)st.items.size() && st.items[i].cells[0].callback);
    if (!callback) {
        LVITEMW lvi{};
        lvi.iSubItem = 0;
        lvi.pszText = buf.data();
        // Sent as a message, so the change takes the same way through the window procedure as one
        // made by the application.
        return tavctl::SendFor(h, h, LVM_SETITEMTEXTW, (WPARAM)i, (LPARAM)&lvi).alive;
    }
    // The parent keeps the text: it hears the new one.
    NMLVDISPINFOW set{};
    set.item.mask = LVIF_TEXT;
    set.item.iItem = i;
    set.item.pszText = buf.data();
    set.item.cchTextMax = (int)buf.size();
    set.item.lParam = ItemParam(st, i);
    return Notify(h, LVN_SETDISPINFOW, &set.hdr).alive;
}

bool EndEdit(HWND h, bool commit) {
    State* st = Get(h);
    // Nothing to end, or an outer call is already ending it. The parent may scroll or move the
    // focus during LVN_ENDLABELEDIT, and both lead back here.
    if (!st || !st->edit || st->ending) return true;
    st->ending = true;
    const HWND e = st->edit;
    const int i = st->editItem;
    // Read while the editor still exists; a cancelled edit needs no text.
    const std::wstring text = commit ? tavctl::WindowText(e) : std::wstring();
    const bool hadFocus = GetFocus() == e;
    // On false the list is gone, so nothing in st is touched any more.
    if (!TellEditEnded(h, *st, i, commit, text)) return false;
    // Cleared before the focus moves, so the editor's WM_KILLFOCUS no longer finds an edit to end.
    st->edit = nullptr;
    st->editItem = -1;
    // The focus going back to the list tells the parent too.
    if (hadFocus && GetFocus() == e) SetFocus(h);
    // The parent's code may already have destroyed the editor during the focus change.
    if (IsWindow(e)) DestroyWindow(e);
    if (!IsWindow(h)) return false;
    st->ending = false;
    // The item may have been deleted meanwhile; InvalidateItem ignores an index out of range.
    InvalidateItem(h, i);
    return true;
}

}  // namespace tavlv
