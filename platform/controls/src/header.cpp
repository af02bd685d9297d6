// The "SysHeader32" window class.
#include "controls/controls.h"
#include "controls/header.h"
#include "controls_internal.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavheader {
namespace {

constexpr int kDividerZone = 4;  // pixels each side of a divider that grab it
constexpr int kArrowSize = 8;    // sort arrow width

// One column. A cxy of 0 hides the item but keeps its place in the order. The default fmt lacks
// HDF_STRING, so text is not drawn until a format with that flag is stored; InsertItem adds the
// flag itself when text comes without a format. The bitmap handle is only kept here, and no code
// below deletes it.
struct HeaderItem {
    int cxy = 0;
    std::wstring text;
    HBITMAP hbm = nullptr;
    int fmt = HDF_LEFT;
    LPARAM lParam = 0;
    int iImage = -1;
    UINT filterType = HDFT_ISSTRING | HDFT_HASNOVALUE;
    std::wstring filter;
};

// OnButtonDown starts Track on a divider or Press on a heading, and OnMouseMove turns Press into
// Drag. EndMode, CancelMode and DeleteItem lead back to None.
enum class Mode { None, Press, Track, Drag };

// Everything one header window remembers between messages. The items stay in index order while
// order alone decides what stands where on screen, so a drag never renumbers items. Each index
// from 0 to items.size() - 1 appears in order exactly once; InsertItem, DeleteItem, MoveToPosition
// and OnSetOrderArray all keep this, and painting and hit testing index items through order
// without a check. The font and image list are stored and handed back, not destroyed here.
struct State {
    std::vector<HeaderItem> items;  // by index
    std::vector<int> order;   // order[position] = index
    HFONT font = nullptr;
    HIMAGELIST himl = nullptr;
    int bitmapMargin = 6;
    Mode mode = Mode::None;
    int item = -1;            // pressed, tracked or dragged item
    // True while the cursor is over the pressed heading. It decides whether the item is drawn
    // sunken and whether releasing the button counts as a click.
    bool pressedIn = false;
    int trackOffset = 0;      // cursor x minus the divider x at the press
    int trackStartWidth = 0;
    // The last width the parent let pass during tracking. Without HDS_FULLDRAG the item itself
    // keeps its old width until the button goes up.
    int trackWidth = 0;
    POINT down{};
    int dropPos = -1;         // order position a dragged item would take
    // An order position set through HDM_SETHOTDIVIDER, not an item index; a negative value means
    // no mark.
    int hotDivider = -1;
    // Index of the heading under the cursor with HDS_HOTTRACK, or -1. The default painting looks
    // the same either way; the value reaches the parent as CDIS_HOT in custom drawing.
    int hot = -1;
};

State* FindHeader(HWND h) { return tavctl::FindWindowState<State>(h); }

using tavctl::Style;

HFONT FontOf(const State& st) {
    return st.font ? st.font : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

int TextHeight(const State& st) { return tavctl::FontMetrics(FontOf(st)).tmHeight; }

// Height the header wants for itself: one row, two with the filter bar.
int WantedHeight(HWND h, const State& st) {
    if (Style(h) & HDS_HIDDEN) return 0;
    // A text height of 16 gives a row of 22. A 32 pixel image list then raises it to 36, and the
    // filter bar doubles that to 72.
    int row = TextHeight(st) + 6;
    if (st.himl) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(st.himl, &cx, &cy);
        row = std::max(row, cy + 4);
    }
    return (Style(h) & HDS_FILTERBAR) ? row * 2 : row;
}

// Inverse of order[], found by a linear search. Gives -1 for an index that is not there.
int PositionOf(const State& st, int index) {
    for (size_t p = 0; p < st.order.size(); ++p)
        if (st.order[p] == index) return (int)p;
    return -1;
}

// Left edge of the item at an order position.
int LeftOfPosition(const State& st, int pos) {
    // Sums the widths of the items in front. A position past the end stops at the last item, so
    // order.size() gives the right edge of the whole row.
    int x = 0;
    for (int p = 0; p < pos && p < (int)st.order.size(); ++p) x += st.items[st.order[p]].cxy;
    return x;
}

// The full height of the item, filter row included; HeadingPart cuts it to the heading. The index
// must be valid, as items is read without a check.
RECT ItemRect(HWND h, const State& st, int index) {
    RECT cl;
    GetClientRect(h, &cl);
    int left = LeftOfPosition(st, PositionOf(st, index));
    return RECT{left, 0, left + st.items[index].cxy, cl.bottom};
}

// The part of an item rectangle that shows the heading (the top row with the filter bar).
RECT HeadingPart(HWND h, RECT rc) {
    if (Style(h) & HDS_FILTERBAR) rc.bottom = rc.top + (rc.bottom - rc.top) / 2;
    return rc;
}

// Answers in HHT_ flags and sets *item to the index hit, or -1 when the point is outside the
// client area or past the last item. Painting does not use it; the mouse handlers, the cursor and
// HDM_HITTEST do.
UINT HitTest(HWND h, const State& st, POINT pt, int* item) {
    RECT cl;
    GetClientRect(h, &cl);
    *item = -1;
    UINT flags = 0;
    // Outside the client area two flags can combine, such as above and to the left, and no item is
    // looked for.
    if (pt.y < cl.top) flags |= HHT_ABOVE;
    if (pt.y >= cl.bottom) flags |= HHT_BELOW;
    if (pt.x < cl.left) flags |= HHT_TOLEFT;
    if (pt.x >= cl.right) flags |= HHT_TORIGHT;
    if (flags) return flags;

    // Dividers first: they reach a few pixels into both neighbours; the
    // nearest wins, the later one on a tie. Hidden (zero width) items have
    // no divider of their own but open right of the one they sit behind.
    const int n = (int)st.order.size();
    int best = -1, bestDist = kDividerZone + 1, bestRight = 0;
    for (int p = 0, x = 0; p < n; ++p) {
        int w = st.items[st.order[p]].cxy;
        int right = x + w;
        x = right;
        if (w == 0) continue;
        int d = std::abs(pt.x - right);
        // The zone is half open: a divider at 100 grabs x from 96 to 103. With dividers at 100 and
        // 104, x = 102 is 2 away from both, and the <= lets the later one win, so a very narrow
        // item can still be widened.
        if (pt.x >= right - kDividerZone && pt.x < right + kDividerZone && d <= bestDist) {
            best = p;
            bestDist = d;
            bestRight = right;
        }
    }
    if (best >= 0) {
        // Only the right half of the zone can open a hidden item. With widths 100, 0, 50 in order,
        // x = 98 resizes the first item, while x = 101 reports the second one with HHT_ONDIVOPEN.
        if (pt.x >= bestRight) {
            int q = best + 1;
            while (q < n && st.items[st.order[q]].cxy == 0) ++q;
            // Of several hidden items in a row, the last one is opened, since it borders on the
            // next visible item.
            if (q > best + 1) {
                *item = st.order[q - 1];
                return HHT_ONDIVOPEN;
            }
        }
        *item = st.order[best];
        return HHT_ONDIVIDER;
    }
    int x = 0;
    for (int p = 0; p < n; ++p) {
        int idx = st.order[p];
        int right = x + st.items[idx].cxy;
        if (pt.x >= x && pt.x < right) {
            *item = idx;
            if (Style(h) & HDS_FILTERBAR) {
                int mid = cl.bottom / 2;
                if (pt.y >= mid) {
                    // The filter button is as wide as the filter row is high. In a header 40 high
                    // the row starts at 20 and the last 20 pixels of the item are the button; an
                    // item narrower than that is all button.
                    int button = cl.bottom - mid;
                    return pt.x >= right - button ? HHT_ONFILTERBUTTON : HHT_ONFILTER;
                }
            }
            return HHT_ONHEADER;
        }
        x = right;
    }
    return HHT_NOWHERE;
}

using tavctl::Notify;
using tavctl::Sent;

// Sends an HDN_ notification about one item. The parent gets a pointer to the caller's hdi and
// could write to it, but the callers here act only on the returned result and on whether the
// header is still alive.
tavctl::Sent NotifyItem(HWND h, UINT code, int item, int button, HDITEMW* hdi) {
    NMHEADERW nm{};
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = hdi;
    return Notify(h, code, &nm.hdr);
}

// Fills the asked fields of hdi from an item.
void ReadItem(const State& st, int index, HDITEMW* hdi) {
    // The reference is read at once and no notification is sent in between, so the item cannot
    // move away meanwhile.
    const HeaderItem& it = st.items[index];
    if (hdi->mask & HDI_WIDTH) hdi->cxy = it.cxy;
    if (hdi->mask & HDI_FORMAT) hdi->fmt = it.fmt;
    if (hdi->mask & HDI_LPARAM) hdi->lParam = it.lParam;
    if (hdi->mask & HDI_BITMAP) hdi->hbm = it.hbm;
    if (hdi->mask & HDI_IMAGE) hdi->iImage = it.iImage;
    if (hdi->mask & HDI_ORDER) hdi->iOrder = PositionOf(st, index);
    if ((hdi->mask & HDI_TEXT) && hdi->pszText && hdi->cchTextMax > 0) {
        // One place is kept for the terminator: with cchTextMax 4, "Name" is returned as "Nam".
        size_t n = std::min(it.text.size(), (size_t)hdi->cchTextMax - 1);
        std::copy_n(it.text.data(), n, hdi->pszText);
        hdi->pszText[n] = 0;
    }
    if (hdi->mask & HDI_FILTER) {
        hdi->type = it.filterType;
        // Text is copied out only for a string filter with a buffer behind pvFilter. For other
        // types the caller learns the type alone.
        if ((it.filterType & HDFT_TYPEMASK) == HDFT_ISSTRING && hdi->pvFilter) {
            auto* tf = (HD_TEXTFILTERW*)hdi->pvFilter;
            if (tf->pszText && tf->cchTextMax > 0) {
                size_t n = std::min(it.filter.size(), (size_t)tf->cchTextMax - 1);
                std::copy_n(it.filter.data(), n, tf->pszText);
                tf->pszText[n] = 0;
            }
        }
    }
}

// Here pos counts places after the item has been taken out. Moving index 1 to position 2 in 0, 1,
// 2, 3 first leaves 0, 2, 3 and then gives 0, 2, 1, 3. OnButtonUp adjusts its drop position to
// suit this.
void MoveToPosition(State& st, int index, int pos) {
    auto it = std::find(st.order.begin(), st.order.end(), index);
    if (it == st.order.end()) return;
    st.order.erase(it);
    // A position out of range goes to the nearest end, so the insert below cannot run past the
    // vector.
    pos = std::clamp(pos, 0, (int)st.order.size());
    st.order.insert(st.order.begin() + pos, index);
}

// Stores the given fields of hdi into an item.
void WriteItem(State& st, int index, const HDITEMW* hdi) {
    // MoveToPosition changes only order, so this reference stays valid through the whole function.
    HeaderItem& it = st.items[index];
    if (hdi->mask & HDI_WIDTH) it.cxy = std::max(0, hdi->cxy);
    if (hdi->mask & HDI_FORMAT) it.fmt = hdi->fmt;
    if (hdi->mask & HDI_LPARAM) it.lParam = hdi->lParam;
    if (hdi->mask & HDI_BITMAP) it.hbm = hdi->hbm;
    if (hdi->mask & HDI_IMAGE) it.iImage = hdi->iImage;
    // LPSTR_TEXTCALLBACKW is a marker value and not a readable string, so it must be ruled out
    // before the pointer is copied from. It is stored as empty text, like a null pointer.
    if (hdi->mask & HDI_TEXT) it.text = (hdi->pszText && hdi->pszText != LPSTR_TEXTCALLBACKW) ? hdi->pszText : L"";
    if (hdi->mask & HDI_ORDER) MoveToPosition(st, index, hdi->iOrder);
    if (hdi->mask & HDI_FILTER) {
        it.filterType = hdi->type;
        // The old filter text goes even when the new filter is no string or brings no text, so
        // type and text cannot come from two different filters.
        it.filter.clear();
        if ((hdi->type & HDFT_TYPEMASK) == HDFT_ISSTRING && hdi->pvFilter) {
            auto* tf = (const HD_TEXTFILTERW*)hdi->pvFilter;
            if (tf->pszText) it.filter = tf->pszText;
        }
    }
}

// Changes an item the way a program or the user does: the parent hears
// HDN_ITEMCHANGING first and may refuse, then HDN_ITEMCHANGED.
BOOL ChangeItem(HWND h, int index, const HDITEMW* hdi) {
    State* st = FindHeader(h);
    if (!st || index < 0 || index >= (int)st->items.size()) return FALSE;
    // The parent is shown a copy, so what it writes into the structure does not change what
    // WriteItem stores below.
    HDITEMW copy = *hdi;
    tavctl::Sent asked = NotifyItem(h, HDN_ITEMCHANGINGW, index, 0, &copy);
    // The parent runs its own code during the notification and may destroy the header or delete
    // items. A nonzero result refuses the change; the index is checked again because the item may
    // be gone.
    if (!asked.alive || asked.result || index >= (int)st->items.size()) return FALSE;
    WriteItem(*st, index, hdi);
    InvalidateRect(h, nullptr, TRUE);
    copy = *hdi;
    (void)NotifyItem(h, HDN_ITEMCHANGEDW, index, 0, &copy);
    return TRUE;
}

// Used when tracking ends, during full dragging and to undo it, so these widths pass through the
// same HDN_ITEMCHANGING and HDN_ITEMCHANGED pair as a change by the program.
BOOL SetWidth(HWND h, int index, int width) {
    HDITEMW hdi{};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = std::max(0, width);
    return ChangeItem(h, index, &hdi);
}

// ---------------------------------------------------------------- painting

void DrawSortArrow(HDC dc, const RECT& rc, bool up) {
    int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    // With half at 4, the up arrow has its base at cy + 2 and its tip at cy - 3; the down arrow is
    // the mirror image.
    int half = kArrowSize / 2;
    POINT pts[3];
    if (up) {
        pts[0] = {cx - half, cy + half / 2};
        pts[1] = {cx + half, cy + half / 2};
        pts[2] = {cx, cy - half / 2 - 1};
    } else {
        pts[0] = {cx - half, cy - half / 2};
        pts[1] = {cx + half, cy - half / 2};
        pts[2] = {cx, cy + half / 2 + 1};
    }
    HBRUSH br = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
    Polygon(dc, pts, 3);
    // The old objects go back into the DC first, because a brush or pen must not be deleted while
    // it is selected.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(br);
    DeleteObject(pen);
}

void DrawItemContent(HDC dc, const State& st, const HeaderItem& it, RECT rc) {
    // Image and bitmap take the ends, the sort arrow the right end, the text what is left.
    RECT r = rc;
    // From here on r is the space still free, and each part that is drawn shrinks it. For an item
    // from 0 to 100 with margin 6, r is 6 to 94. A 16 pixel image moves the left edge to 28, a
    // sort arrow moves the right edge to 78, and the text gets 28 to 78.
    InflateRect(&r, -st.bitmapMargin, 0);
    if ((it.fmt & HDF_IMAGE) && st.himl && it.iImage >= 0) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(st.himl, &cx, &cy);
        // An image that does not fit whole is left out, and its space goes to the parts that
        // follow.
        if (r.right - r.left >= cx) {
            ImageList_Draw(st.himl, it.iImage, dc, r.left, (r.top + r.bottom - cy) / 2, ILD_TRANSPARENT);
            r.left += cx + st.bitmapMargin;
        }
    }
    if ((it.fmt & (HDF_BITMAP | HDF_BITMAP_ON_RIGHT)) && it.hbm) {
        BITMAP bm{};
        GetObjectW(it.hbm, sizeof bm, &bm);
        // Unlike the image, a bitmap that is too wide is cut at its right side.
        int w = std::min<int>(bm.bmWidth, std::max<LONG>(0, r.right - r.left));
        int y = std::max<LONG>(rc.top, (rc.top + rc.bottom - bm.bmHeight) / 2);
        int x = (it.fmt & HDF_BITMAP_ON_RIGHT) ? r.right - w : r.left;
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, it.hbm);
        BitBlt(dc, x, y, w, std::min<int>(bm.bmHeight, rc.bottom - y), mem, 0, 0, SRCCOPY);
        // The bitmap must leave the memory DC before that is deleted. It also has to be free for
        // the next painting, since a bitmap can be selected into only one DC at a time.
        SelectObject(mem, old);
        DeleteDC(mem);
        if (it.fmt & HDF_BITMAP_ON_RIGHT)
            r.right = x - st.bitmapMargin;
        else
            r.left = x + w + st.bitmapMargin;
    }
    if (it.fmt & (HDF_SORTUP | HDF_SORTDOWN)) {
        // The arrow needs more than 16 pixels of free width; below that the text keeps the space.
        if (r.right - r.left > kArrowSize * 2) {
            RECT a{r.right - kArrowSize - 2, r.top, r.right, r.bottom};
            DrawSortArrow(dc, a, (it.fmt & HDF_SORTUP) != 0);
            r.right = a.left - st.bitmapMargin;
        }
    }
    if ((it.fmt & HDF_STRING) && !it.text.empty() && r.right > r.left) {
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
        UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        switch (it.fmt & HDF_JUSTIFYMASK) {
        case HDF_RIGHT: fmt |= DT_RIGHT; break;
        case HDF_CENTER: fmt |= DT_CENTER; break;
        default: fmt |= DT_LEFT; break;
        }
        DrawTextW(dc, it.text.c_str(), (int)it.text.size(), &r, fmt);
    }
}

void DrawFilter(HDC dc, const HeaderItem& it, RECT rc) {
    RECT box = rc;
    InflateRect(&box, -1, -1);
    // A square button at the right end; the text field gets what is left and vanishes when the
    // item is too narrow.
    int button = box.bottom - box.top;
    RECT btn{box.right - button, box.top, box.right, box.bottom};
    RECT field{box.left, box.top, btn.left, box.bottom};
    if (field.right > field.left) {
        FillRect(dc, &field, GetSysColorBrush(COLOR_WINDOW));
        DrawEdge(dc, &field, BDR_SUNKENOUTER, BF_RECT);
        // The text must be there and the type must not carry HDFT_HASNOVALUE. OnClearFilter sets
        // that flag, so a cleared filter leaves an empty field.
        if ((it.filterType & HDFT_HASNOVALUE) == 0 && !it.filter.empty()) {
            RECT t = field;
            InflateRect(&t, -3, 0);
            COLORREF oc = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            DrawTextW(dc, it.filter.c_str(), (int)it.filter.size(), &t,
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            // The headings of the items that follow are drawn with the same DC and rely on the
            // colour PaintHeader set.
            SetTextColor(dc, oc);
        }
    }
    if (btn.right - btn.left > 4) {
        DrawFrameControl(dc, &btn, DFC_BUTTON, DFCS_BUTTONPUSH);
        // A small funnel.
        int cx = (btn.left + btn.right) / 2, cy = (btn.top + btn.bottom) / 2;
        POINT pts[3] = {{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx, cy + 2}};
        HBRUSH br = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
        HGDIOBJ ob = SelectObject(dc, br);
        HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, pts, 3);
        SelectObject(dc, ob);
        SelectObject(dc, op);
        DeleteObject(br);
    }
}

Sent HeaderCustomDraw(HWND h, HDC dc, DWORD stage, const RECT& rc, int item = 0, UINT itemState = 0,
                      LPARAM itemParam = 0) {
    NMCUSTOMDRAW cd{};
    cd.dwDrawStage = stage;
    cd.hdc = dc;
    cd.rc = rc;
    cd.dwItemSpec = (DWORD_PTR)item;
    cd.uItemState = itemState;
    cd.lItemlParam = itemParam;
    return Notify(h, NM_CUSTOMDRAW, &cd.hdr);
}

// The heading of item idx (an owner draws its own) and, with the filter
// bar, its filter below; the item stages of custom drawing around them.
// False when the parent destroyed the header.
[[nodiscard]] bool PaintItem(HWND h, State& st, HDC dc, int idx, const RECT& rc, LRESULT pre) {
    // A copy, because the parent may insert or delete items during the custom draw and owner draw
    // messages below, which would leave a reference into the vector dangling.
    const HeaderItem it = st.items[idx];
    RECT head = HeadingPart(h, rc);
    const bool pressed = st.mode == Mode::Press && st.item == idx && st.pressedIn && (Style(h) & HDS_BUTTONS);
    LRESULT itemRes = 0;
    if (pre & CDRF_NOTIFYITEMDRAW) {
        const UINT itemState = (pressed ? CDIS_SELECTED : 0) | (st.hot == idx ? CDIS_HOT : 0);
        Sent asked = HeaderCustomDraw(h, dc, CDDS_ITEMPREPAINT, head, idx, itemState, it.lParam);
        if (!asked.alive) return false;
        itemRes = asked.result;
        // This leaves out the filter row and the item's post-paint stage as well as the heading.
        if (itemRes & CDRF_SKIPDEFAULT) return true;
    }
    // The clip region keeps a heading, including one the owner draws, inside its own rectangle.
    // RestoreDC removes it again before the filter row is drawn.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, head.left, head.top, head.right, head.bottom);
    if (pressed)
        DrawEdge(dc, &head, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    else
        DrawEdge(dc, &head, EDGE_RAISED, BF_RECT | BF_SOFT);
    bool alive = true;
    if (it.fmt & HDF_OWNERDRAW) {
        alive = tavctl::SendDrawItem(h, ODT_HEADER, (UINT)idx, pressed ? ODS_SELECTED : 0, dc, head,
                                     (ULONG_PTR)it.lParam).alive;
    } else {
        RECT content = head;
        if (pressed) OffsetRect(&content, 1, 1);
        DrawItemContent(dc, st, it, content);
    }
    // Restored before the check on alive, so the DC goes back to the caller in order even when the
    // header is gone.
    RestoreDC(dc, saved);
    if (!alive) return false;
    if (Style(h) & HDS_FILTERBAR) {
        RECT low{rc.left, head.bottom, rc.right, rc.bottom};
        DrawFilter(dc, it, low);
    }
    if (!(itemRes & CDRF_NOTIFYPOSTPAINT)) return true;
    return HeaderCustomDraw(h, dc, CDDS_ITEMPOSTPAINT, head, idx, 0, it.lParam).alive;
}

// The items in their order, the empty rest, and a drop mark; false when
// the parent destroyed the header.
[[nodiscard]] bool PaintItems(HWND h, State& st, HDC dc, const RECT& cl, LRESULT pre) {
    int x = 0;
    for (size_t p = 0; p < st.order.size(); ++p) {
        const int idx = st.order[p];
        RECT rc{x, 0, x + st.items[idx].cxy, cl.bottom};
        // The left edge of the next item is fixed before PaintItem runs the parent's code. On
        // false the loop must leave at once without touching st again.
        x = rc.right;
        if (rc.right > rc.left && !PaintItem(h, st, dc, idx, rc, pre)) return false;
    }
    if (x < cl.right) {
        // The space after the last item looks like an empty item.
        RECT rest{x, 0, cl.right + 2, cl.bottom};
        DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    // The drop place of a dragged item, or a divider the owner marked.
    int mark = -1;
    // A drop mark during a drag takes precedence over a divider set by the program. Both are order
    // positions, and the bar is centred on the left edge of the item there.
    if (st.mode == Mode::Drag && st.dropPos >= 0)
        mark = st.dropPos;
    else if (st.hotDivider >= 0)
        mark = st.hotDivider;
    if (mark >= 0) {
        int mx = LeftOfPosition(st, mark);
        RECT bar{mx - 1, 0, mx + 1, cl.bottom};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    return true;
}

// Serves both WM_PAINT and WM_PRINTCLIENT. It fills the whole client area itself, which is why
// WM_ERASEBKGND can report the background as done.
void PaintHeader(HWND h, HDC dc) {
    State* st = FindHeader(h);
    if (!st) return;
    RECT cl;
    GetClientRect(h, &cl);
    HGDIOBJ oldFont = SelectObject(dc, FontOf(*st));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    FillRect(dc, &cl, GetSysColorBrush(COLOR_BTNFACE));
    Sent prepaint = HeaderCustomDraw(h, dc, CDDS_PREPAINT, cl);
    const LRESULT pre = prepaint.result;
    // CDRF_SKIPDEFAULT leaves out all items, yet the post-paint stage below still runs if the
    // parent asked for it. Once the header is gone, nothing but the DC is used.
    bool alive = prepaint.alive && ((pre & CDRF_SKIPDEFAULT) || PaintItems(h, *st, dc, cl, pre));
    if (alive && (pre & CDRF_NOTIFYPOSTPAINT)) (void)HeaderCustomDraw(h, dc, CDDS_POSTPAINT, cl);
    SelectObject(dc, oldFont);
}

// Order position a dragged item would take when dropped at x.
int DropPosition(const State& st, int x) {
    int left = 0;
    for (size_t p = 0; p < st.order.size(); ++p) {
        int w = st.items[st.order[p]].cxy;
        // The middle of each item decides. With widths 100 and 50, x = 49 gives 0, x = 50 to 124
        // gives 1, and 125 or more gives 2, which is behind the last item.
        if (x < left + w / 2) return (int)p;
        left += w;
    }
    return (int)st.order.size();
}

void EndMode(HWND h) {
    if (State* st = FindHeader(h)) {
        // The mode must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight
        // away. CancelMode would otherwise take a finished tracking for a lost one and report the
        // old width.
        st->mode = Mode::None;
        st->item = -1;
        st->dropPos = -1;
    }
    if (GetCapture() == h) ReleaseCapture();
    InvalidateRect(h, nullptr, TRUE);
}

// Decides from the hit what a press begins. The parent is asked before tracking starts, and the
// mode is set only after it agrees.
void OnButtonDown(HWND h, POINT pt, bool dbl) {
    State* st = FindHeader(h);
    if (!st) return;
    int item;
    UINT hit = HitTest(h, *st, pt, &item);
    if (hit & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
        if (dbl) {
            (void)NotifyItem(h, HDN_DIVIDERDBLCLICKW, item, 0, nullptr);
            return;
        }
        HDITEMW hdi{};
        hdi.mask = HDI_WIDTH;
        hdi.cxy = st->items[item].cxy;
        tavctl::Sent asked = NotifyItem(h, HDN_BEGINTRACKW, item, 0, &hdi);
        if (!asked.alive || asked.result || item >= (int)st->items.size()) return;
        st->mode = Mode::Track;
        st->item = item;
        st->trackStartWidth = st->trackWidth = st->items[item].cxy;
        RECT rc = ItemRect(h, *st, item);
        // Keeps the grabbed divider from jumping to the cursor. Pressing at x = 98 on a divider at
        // 100 gives -2; moving to 120 puts the divider at 122.
        st->trackOffset = pt.x - rc.right;
        SetCapture(h);
        return;
    }
    if (hit & HHT_ONFILTERBUTTON) {
        NMHDFILTERBTNCLICK nm{};
        nm.iItem = item;
        nm.rc = ItemRect(h, *st, item);
        // Reduces the rectangle to the filter row, since ItemRect spans both rows.
        nm.rc.top = HeadingPart(h, nm.rc).bottom;
        (void)Notify(h, HDN_FILTERBTNCLICK, &nm.hdr);
        return;
    }
    if ((hit & HHT_ONHEADER) && (Style(h) & (HDS_BUTTONS | HDS_DRAGDROP))) {
        // A double click is reported and then goes on as a normal press, so with HDS_BUTTONS its
        // release still sends HDN_ITEMCLICK.
        if (dbl && !NotifyItem(h, HDN_ITEMDBLCLICKW, item, 0, nullptr).alive) return;
        if (item >= (int)st->items.size()) return;
        st->mode = Mode::Press;
        st->item = item;
        st->pressedIn = true;
        st->down = pt;
        SetCapture(h);
        InvalidateRect(h, nullptr, TRUE);
    }
}

void OnMouseMove(HWND h, POINT pt) {
    State* st = FindHeader(h);
    if (!st) return;
    switch (st->mode) {
    case Mode::Track: {
        const int item = st->item;
        RECT rc = ItemRect(h, *st, item);
        // Moving left past the item's own left edge stops at 0, which hides the item.
        int width = std::max<int>(0, pt.x - st->trackOffset - rc.left);
        HDITEMW hdi{};
        hdi.mask = HDI_WIDTH;
        hdi.cxy = width;
        tavctl::Sent asked = NotifyItem(h, HDN_TRACKW, item, 0, &hdi);
        if (!asked.alive) return;
        if (asked.result) {
            // The parent stops the tracking where it is.
            HDITEMW end{};
            end.mask = HDI_WIDTH;
            end.cxy = st->trackWidth;
            // Taken before EndMode and the notification. This is the last width that passed, not
            // the one just refused.
            int w = st->trackWidth;
            bool full = (Style(h) & HDS_FULLDRAG) != 0;
            EndMode(h);
            // With HDS_FULLDRAG the item already has this width from earlier moves, so setting it
            // again would only repeat the change notifications.
            if (NotifyItem(h, HDN_ENDTRACKW, item, 0, &end).alive && !full) SetWidth(h, item, w);
            return;
        }
        st->trackWidth = width;
        if (Style(h) & HDS_FULLDRAG) SetWidth(h, item, width);
        return;
    }
    case Mode::Press: {
        const int cxDrag = GetSystemMetrics(SM_CXDRAG);
        // Only sideways movement starts a drag, measured from the point of the press.
        if ((Style(h) & HDS_DRAGDROP) && std::abs(pt.x - st->down.x) > cxDrag) {
            const int item = st->item;
            tavctl::Sent asked = NotifyItem(h, HDN_BEGINDRAG, item, 0, nullptr);
            if (!asked.alive) return;
            // When the parent refuses, the press goes on as an ordinary button press, and the next
            // move beyond the limit asks again.
            if (!asked.result) {
                st->mode = Mode::Drag;
                st->dropPos = DropPosition(*st, pt.x);
                InvalidateRect(h, nullptr, TRUE);
                return;
            }
        }
        RECT rc = HeadingPart(h, ItemRect(h, *st, st->item));
        bool in = PtInRect(&rc, pt) != 0;
        if (in != st->pressedIn) {
            st->pressedIn = in;
            InvalidateRect(h, nullptr, TRUE);
        }
        return;
    }
    case Mode::Drag: {
        int pos = DropPosition(*st, pt.x);
        if (pos != st->dropPos) {
            st->dropPos = pos;
            InvalidateRect(h, nullptr, TRUE);
        }
        return;
    }
    case Mode::None:
        if (Style(h) & HDS_HOTTRACK) {
            int item;
            UINT hit = HitTest(h, *st, pt, &item);
            // Only the heading counts as hot; over a divider or the filter row there is no hot
            // item.
            int hot = (hit & HHT_ONHEADER) ? item : -1;
            if (hot != st->hot) {
                st->hot = hot;
                InvalidateRect(h, nullptr, TRUE);
            }
        }
        return;
    }
}

void OnButtonUp(HWND h, POINT pt) {
    State* st = FindHeader(h);
    if (!st) return;
    // Read before EndMode, which resets it to -1.
    const int item = st->item;
    switch (st->mode) {
    case Mode::Track: {
        int w = st->trackWidth;
        bool full = (Style(h) & HDS_FULLDRAG) != 0;
        EndMode(h);
        HDITEMW hdi{};
        hdi.mask = HDI_WIDTH;
        hdi.cxy = w;
        // The result of HDN_ENDTRACK is not looked at. A parent that wants to keep the old width
        // can still refuse the HDN_ITEMCHANGING sent by SetWidth.
        if (NotifyItem(h, HDN_ENDTRACKW, item, 0, &hdi).alive && !full) SetWidth(h, item, w);
        return;
    }
    case Mode::Press: {
        bool in = st->pressedIn;
        EndMode(h);
        if (in && (Style(h) & HDS_BUTTONS)) (void)NotifyItem(h, HDN_ITEMCLICKW, item, 0, nullptr);
        return;
    }
    case Mode::Drag: {
        int pos = DropPosition(*st, pt.x);
        int from = PositionOf(*st, item);
        // Dropping after itself keeps the place.
        if (pos > from) --pos;
        EndMode(h);
        HDITEMW hdi{};
        hdi.mask = HDI_ORDER;
        hdi.iOrder = pos;
        tavctl::Sent asked = NotifyItem(h, HDN_ENDDRAG, item, 0, &hdi);
        if (asked.alive && !asked.result) {
            if (item < (int)st->items.size()) {
                // The order is changed directly, so a drag is reported by HDN_ENDDRAG alone,
                // without the item change notifications.
                MoveToPosition(*st, item, pos);
                InvalidateRect(h, nullptr, TRUE);
            }
        }
        return;
    }
    case Mode::None:
        return;
    }
}

// Ends tracking or dragging that lost the mouse: the width goes back to
// where it was. False when the parent destroyed the header on hearing of it.
[[nodiscard]] bool CancelMode(HWND h) {
    State* st = FindHeader(h);
    if (!st || st->mode == Mode::None) return true;
    Mode m = st->mode;
    int item = st->item, start = st->trackStartWidth;
    bool full = (Style(h) & HDS_FULLDRAG) != 0;
    // Cleared before the parent is told, so a second call that arrives meanwhile finds nothing to
    // cancel. The capture is left alone here: after WM_CAPTURECHANGED it is already lost, and
    // OnCancelMode releases it itself.
    st->mode = Mode::None;
    st->item = -1;
    st->dropPos = -1;
    InvalidateRect(h, nullptr, TRUE);
    if (m != Mode::Track) return true;
    HDITEMW hdi{};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = start;
    if (!NotifyItem(h, HDN_ENDTRACKW, item, 0, &hdi).alive) return false;
    // Without HDS_FULLDRAG the item never took a new width, so there is nothing to put back.
    if (!full || item >= (int)st->items.size() || st->items[item].cxy == start) return true;
    SetWidth(h, item, start);
    // SetWidth sends notifications too, and its result does not tell whether the header survived
    // them.
    return IsWindow(h) != FALSE;
}

// Returns the index actually used, or -1. An index past the end appends, and the parent is not
// notified.
LRESULT InsertItem(HWND h, int index, const HDITEMW* hdi) {
    State* st = FindHeader(h);
    if (!st || !hdi || index < 0) return -1;
    index = std::min(index, (int)st->items.size());
    HeaderItem it;
    // Text given without a format gets HDF_STRING, without which DrawItemContent would not show
    // it.
    if (!(hdi->mask & HDI_FORMAT) && (hdi->mask & HDI_TEXT)) it.fmt = HDF_LEFT | HDF_STRING;
    // Makes room for the new index. Inserting at 1 with order 2, 0, 1 first turns it into 3, 0, 2;
    // the new item then goes to position 1, giving 3, 1, 0, 2. An HDI_ORDER in hdi moves it
    // afterwards through WriteItem.
    for (int& o : st->order)
        if (o >= index) ++o;
    st->items.insert(st->items.begin() + index, it);
    st->order.insert(st->order.begin() + std::min<int>(index, (int)st->order.size()), index);
    HDITEMW copy = *hdi;
    WriteItem(*st, index, &copy);
    InvalidateRect(h, nullptr, TRUE);
    return index;
}

BOOL DeleteItem(HWND h, int index) {
    State* st = FindHeader(h);
    if (!st || index < 0 || index >= (int)st->items.size()) return FALSE;
    st->items.erase(st->items.begin() + index);
    // The search must succeed, since erasing end() is undefined; it does because every index
    // stands in order once. Deleting 1 from 3, 1, 0, 2 leaves 3, 0, 2, and closing the gap gives
    // 2, 0, 1.
    st->order.erase(std::find(st->order.begin(), st->order.end(), index));
    for (int& o : st->order)
        if (o > index) --o;
    if (st->hot == index) st->hot = -1;
    if (st->mode != Mode::None && st->item == index) {
        // Set before ReleaseCapture for the same reason as in EndMode. No HDN_ENDTRACK is sent for
        // an item that no longer exists.
        st->mode = Mode::None;
        if (GetCapture() == h) ReleaseCapture();
    }
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// ---------------------------------------------------------------- window messages
void OnSetFont(HWND h, State& st, HFONT font, bool redraw) {
    st.font = font;
    if (redraw) InvalidateRect(h, nullptr, TRUE);
}

// The sizing cursor over a divider and while tracking.
bool OnSetCursor(HWND h, const State& st, HWND over, UINT hit) {
    // Returning false passes the message on to the default handling, which then chooses the
    // cursor.
    if (over != h || hit != HTCLIENT) return false;
    POINT pt;
    // WM_SETCURSOR carries no coordinates, so the position is asked for and converted to the
    // client area.
    GetCursorPos(&pt);
    ScreenToClient(h, &pt);
    int item;
    if (st.mode != Mode::Track && !(HitTest(h, st, pt, &item) & (HHT_ONDIVIDER | HHT_ONDIVOPEN))) return false;
    SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
    return true;
}

void OnCancelMode(HWND h) {
    // The mode is already None when the capture is released, so the WM_CAPTURECHANGED that follows
    // does nothing more.
    if (CancelMode(h) && GetCapture() == h) ReleaseCapture();
}

// Escape cancels tracking or dragging.
bool OnKeyDown(HWND h, const State& st, WPARAM vk) {
    // Escape is taken only while something is going on, a plain press included; otherwise the key
    // goes to the default handling.
    if (vk != VK_ESCAPE || st.mode == Mode::None) return false;
    OnCancelMode(h);
    return true;
}

// ---------------------------------------------------------------- items (HDM_ messages)
bool ValidIndex(const State& st, int i) { return i >= 0 && i < (int)st.items.size(); }

LRESULT OnGetItem(const State& st, int i, HDITEMW* hdi) {
    if (!hdi || !ValidIndex(st, i)) return FALSE;
    ReadItem(st, i, hdi);
    return TRUE;
}

LRESULT OnSetItem(HWND h, int i, const HDITEMW* hdi) { return hdi ? ChangeItem(h, i, hdi) : FALSE; }

// HDM_LAYOUT: the header takes its height off the top of the rectangle.
LRESULT OnLayout(HWND h, const State& st, HDLAYOUT* lay) {
    if (!lay || !lay->prc || !lay->pwpos) return FALSE;
    int cy = WantedHeight(h, st);
    lay->pwpos->hwnd = h;
    lay->pwpos->hwndInsertAfter = nullptr;
    lay->pwpos->x = lay->prc->left;
    lay->pwpos->y = lay->prc->top;
    lay->pwpos->cx = lay->prc->right - lay->prc->left;
    lay->pwpos->cy = cy;
    lay->pwpos->flags = (Style(h) & HDS_HIDDEN) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
    // For a rectangle from 0, 0 to 300, 200 and a height of 22, the header gets the top 22 rows
    // and the caller is left with top = 22. With HDS_HIDDEN the height is 0 and the rectangle
    // stays as it was.
    lay->prc->top += cy;
    return TRUE;
}

LRESULT OnHitTest(HWND h, const State& st, HDHITTESTINFO* ht) {
    if (!ht) return -1;
    int item;
    ht->flags = HitTest(h, st, ht->pt, &item);
    ht->iItem = item;
    return item;
}

LRESULT OnGetItemRect(HWND h, const State& st, int i, RECT* rc) {
    if (!rc || !ValidIndex(st, i)) return FALSE;
    *rc = ItemRect(h, st, i);
    return TRUE;
}

LRESULT OnSetImageList(HWND h, State& st, WPARAM which, HIMAGELIST himl) {
    if (which != HDSIL_NORMAL) return 0;
    HIMAGELIST old = st.himl;
    st.himl = himl;
    InvalidateRect(h, nullptr, TRUE);
    return (LRESULT)old;
}

LRESULT OnOrderToIndex(const State& st, int pos) {
    // A position out of range is returned unchanged, not as an error.
    return pos >= 0 && pos < (int)st.order.size() ? st.order[pos] : (LRESULT)pos;
}

LRESULT OnGetOrderArray(const State& st, size_t n, int* out) {
    // The count must match exactly, which keeps the copy within the size the caller claims for its
    // array.
    if (!out || n != st.order.size()) return FALSE;
    std::copy(st.order.begin(), st.order.end(), out);
    return TRUE;
}

// Only a permutation of the indexes is taken.
LRESULT OnSetOrderArray(HWND h, State& st, size_t n, const int* in) {
    if (!in || n != st.order.size()) return FALSE;
    std::vector<int> next(in, in + n), sorted = next;
    // Sorted, a permutation reads 0, 1, 2 and so on. 2, 0, 1 passes; 0, 0, 2 fails at the second
    // place. A duplicate or a foreign index would break the lookups through order.
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != (int)i) return FALSE;
    st.order = next;
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

// The divider at a point (wParam TRUE) or at an order position.
LRESULT OnSetHotDivider(HWND h, State& st, bool byPoint, LPARAM where) {
    // A position is stored without a check. A negative one removes the mark, and one past the end
    // marks the right edge of the last item.
    int div = byPoint ? DropPosition(st, GET_X_LPARAM(where)) : (int)where;
    if (div != st.hotDivider) {
        st.hotDivider = div;
        InvalidateRect(h, nullptr, TRUE);
    }
    return div;
}

LRESULT OnSetBitmapMargin(HWND h, State& st, int margin) {
    int old = st.bitmapMargin;
    st.bitmapMargin = std::max(0, margin);
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

// The filter of item i (every item for -1) goes; the parent hears HDN_FILTERCHANGE.
LRESULT OnClearFilter(HWND h, State& st, int i) {
    if (i >= (int)st.items.size()) return FALSE;
    for (int k = 0; k < (int)st.items.size(); ++k) {
        // Any negative i matches every item. The notification below passes i on as it came, so the
        // parent can tell a clearing of all filters from that of one.
        if (i >= 0 && k != i) continue;
        st.items[k].filter.clear();
        st.items[k].filterType |= HDFT_HASNOVALUE;
    }
    InvalidateRect(h, nullptr, TRUE);
    (void)NotifyItem(h, HDN_FILTERCHANGE, i, 0, nullptr);
    return TRUE;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK HeaderProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    State* p = tavctl::ProcState<State>(h, msg);
    if (!p) return DefWindowProcW(h, msg, w, l);
    State& st = *p;
    switch (msg) {
    case WM_SETFONT: OnSetFont(h, st, (HFONT)w, LOWORD(l) != 0); return 0;
    // Reports the font really in use, which is the stock GUI font until WM_SETFONT brings another.
    case WM_GETFONT: return (LRESULT)FontOf(st);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintHeader);
    case WM_PRINTCLIENT: PaintHeader(h, (HDC)w); return 0;
    case WM_SIZE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(h, st, (HWND)w, LOWORD(l))) return TRUE;
        break;
    case WM_LBUTTONDOWN: OnButtonDown(h, tavctl::PointOf(l), false); return 0;
    case WM_LBUTTONDBLCLK: OnButtonDown(h, tavctl::PointOf(l), true); return 0;
    case WM_MOUSEMOVE: OnMouseMove(h, tavctl::PointOf(l)); return 0;
    case WM_LBUTTONUP: OnButtonUp(h, tavctl::PointOf(l)); return 0;
    case WM_RBUTTONUP: (void)Notify(h, NM_RCLICK); return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture; if that is the header itself, nothing was
        // lost.
        if ((HWND)l != h) (void)CancelMode(h);
        return 0;
    case WM_CANCELMODE: OnCancelMode(h); return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(h, st, w)) return 0;
        break;

    case HDM_GETITEMCOUNT: return (LRESULT)st.items.size();
    case HDM_INSERTITEMW: return InsertItem(h, (int)w, (const HDITEMW*)l);
    case HDM_DELETEITEM: return DeleteItem(h, (int)w);
    case HDM_GETITEMW: return OnGetItem(st, (int)w, (HDITEMW*)l);
    case HDM_SETITEMW: return OnSetItem(h, (int)w, (const HDITEMW*)l);
    case HDM_LAYOUT: return OnLayout(h, st, (HDLAYOUT*)l);
    case HDM_HITTEST: return OnHitTest(h, st, (HDHITTESTINFO*)l);
    case HDM_GETITEMRECT: return OnGetItemRect(h, st, (int)w, (RECT*)l);
    case HDM_SETIMAGELIST: return OnSetImageList(h, st, w, (HIMAGELIST)l);
    case HDM_GETIMAGELIST: return w == HDSIL_NORMAL ? (LRESULT)st.himl : 0;
    case HDM_ORDERTOINDEX: return OnOrderToIndex(st, (int)w);
    case HDM_GETORDERARRAY: return OnGetOrderArray(st, (size_t)w, (int*)l);
    case HDM_SETORDERARRAY: return OnSetOrderArray(h, st, (size_t)w, (const int*)l);
    case HDM_SETHOTDIVIDER: return OnSetHotDivider(h, st, w != 0, l);
    case HDM_SETBITMAPMARGIN: return OnSetBitmapMargin(h, st, (int)w);
    case HDM_GETBITMAPMARGIN: return st.bitmapMargin;
    case HDM_CLEARFILTER: return OnClearFilter(h, st, (int)w);
    // Only the W forms of the item messages have a case above, so the answer is Unicode whatever
    // was asked for.
    case CCM_SETUNICODEFORMAT:
    case CCM_GETUNICODEFORMAT: return TRUE;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavheader

namespace tavctl {

// Ties the standard header class name to HeaderProc, so windows created with WC_HEADERW from this
// registration run the code above.
BOOL RegisterHeader() {
    return RegisterControlClass(WC_HEADERW, tavheader::HeaderProc);
}

}  // namespace tavctl
