// The "SysTabControl32" window class.
#include "controls/tab.h"
#include "controls/tooltip.h"
#include "controls/updown.h"
#include "controls_internal.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavtab {
namespace {

// Implements the tab control window class: TabProc turns each message into a call on a TabState
// kept per window. Nothing about positions is cached: ComputeTabLayout derives rectangles, rows
// and scrolling from the state whenever painting, hit testing or a query needs them. Handlers that
// alter the layout finish with Changed, which brings the arrows, the tooltip's tools and the
// drawing in line. Notifying the parent can destroy the control and its state with it, so helpers
// report whether it survived, and after a false answer callers use only their locals.
constexpr int kSelectedRaise = 2;       // room for the raised selected tab
constexpr int kInset = 4;      // pane border to display area
constexpr int kButtonGap = 3;  // between buttons (TCS_BUTTONS)
constexpr int kFixedWidth = 96;

struct TabItem {
    std::wstring text;
    int image = -1;
    LPARAM lParam = 0;
    DWORD state = 0;
};

// Both cur and focus are either -1 or a valid index into items, and insertion and deletion shift
// them to keep that true. The image list and the font are borrowed: they are stored and handed
// back, and nothing here destroys them.
struct TabState {
    std::vector<TabItem> items;
    int cur = -1;
    int focus = -1;
    HIMAGELIST images = nullptr;
    SIZE itemSize{0, 0};   // TCM_SETITEMSIZE (0: measured)
    SIZE padding{6, 3};
    int minWidth = -1;
    HFONT font = nullptr;
    bool focused = false;
    HWND tips = nullptr;
    bool pressed = false;  // left button went down on an item
    // Has meaning only while the layout overflows. SyncSpin clamps it to 0..lastFirst and puts it
    // back to 0 once the row fits.
    int first = 0;         // first tab shown when one row holds more than fits
    HWND spin = nullptr;   // the arrows that scroll such a row
};

TabState* FindTab(HWND h) { return tavctl::FindWindowState<TabState>(h); }

using tavctl::Style;
bool Buttons(HWND h) { return (Style(h) & TCS_BUTTONS) != 0; }

// ---------------------------------------------------------------- layout
struct TabLayout {
    // Parallel to TabState::items. In a scrolled row the tabs before the first one shown keep
    // rectangles with negative coordinates.
    std::vector<RECT> rects;  // per item, in client coordinates (not raised)
    int rows = 0;
    int rowHeight = 0;
    int stripHeight = 0;      // from the control's edge to the pane
    bool overflow = false;    // one row wider than the control: scrolled by the arrows
    int lastFirst = 0;        // the largest useful first tab
    int spinWidth = 0;
};

// Without an image list the size is 0 by 0, so images then add nothing to the row height.
SIZE ImageSize(const TabState& st) {
    int cx = 0, cy = 0;
    if (st.images) ImageList_GetIconSize(st.images, &cx, &cy);
    return SIZE{cx, cy};
}

// Measures each tab, breaks the tabs into rows, places the rows and finally scrolls or mirrors the
// result. It only reads the state: an out-of-range st.first is clamped locally, and storing the
// clamped value is left to SyncSpin.
TabLayout ComputeTabLayout(HWND h, const TabState& st) {
    TabLayout l;
    RECT rc;
    GetClientRect(h, &rc);
    const DWORD style = Style(h);
    const bool buttons = (style & TCS_BUTTONS) != 0;
    HDC dc = GetDC(h);
    HGDIOBJ old = st.font ? SelectObject(dc, st.font) : nullptr;
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SIZE img = ImageSize(st);
    // With a font 16 high, no images and the default padding of 3, a row is 16 + 6 + 2 = 24 high.
    // A height set with TCM_SETITEMSIZE replaces the measurement altogether.
    l.rowHeight = st.itemSize.cy > 0 ? st.itemSize.cy
                                     : std::max((int)tm.tmHeight, (int)img.cy) + 2 * st.padding.cy + 2;
    std::vector<int> widths;
    for (const TabItem& it : st.items) {
        int w;
        if ((style & TCS_FIXEDWIDTH) || ((style & TCS_OWNERDRAWFIXED) && st.itemSize.cx > 0)) {
            w = st.itemSize.cx > 0 ? st.itemSize.cx : kFixedWidth;
        } else {
            SIZE ts{0, 0};
            if (!it.text.empty()) GetTextExtentPoint32W(dc, it.text.c_str(), (int)it.text.size(), &ts);
            // A text 40 wide with padding 6 gives 52. An image 16 wide adds itself and one more
            // padding, 74 in all; without text that extra padding is left out, giving 28.
            w = ts.cx + 2 * st.padding.cx;
            if (st.images && it.image >= 0) w += img.cx + (ts.cx ? st.padding.cx : 0);
        }
        // A negative minWidth means none was set, and the floor is then the padding plus room for
        // an image when there is a list. The floor applies to fixed widths too.
        int minW = st.minWidth >= 0 ? st.minWidth : (st.images ? img.cx + 2 * st.padding.cx : 2 * st.padding.cx);
        widths.push_back(std::max(w, minW));
    }
    // The font must leave the device context before the context is released. When no font was set,
    // old is null and the context's own font did the measuring.
    if (old) SelectObject(dc, old);
    ReleaseDC(h, dc);

    // Rows in item order.
    const int avail = std::max(1, (int)rc.right - 2 * kSelectedRaise);
    std::vector<std::vector<int>> rows;
    int x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        int gap = buttons && x > 0 ? kButtonGap : 0;
        // A row has to hold a tab before it can be broken, so a tab wider than the control gets a
        // row to itself instead of leaving an empty one. With 196 available and tabs 80 wide, the
        // third would reach 240 and starts a new row.
        if ((style & TCS_MULTILINE) && !rows.empty() && !rows.back().empty() && x + gap + widths[i] > avail) {
            rows.emplace_back();
            x = 0;
            gap = 0;
        }
        if (rows.empty()) rows.emplace_back();
        rows.back().push_back((int)i);
        x += gap + widths[i];
    }
    l.rows = (int)rows.size();
    l.rects.assign(st.items.size(), RECT{});
    // Without tabs there is no strip, so the pane takes the whole client area. rects is empty in
    // this case, and callers must check an index before using it.
    if (rows.empty()) {
        l.stripHeight = 0;
        return l;
    }
    // Several rows fill the width unless ragged.
    const bool stretch = rows.size() > 1 && !(style & TCS_RAGGEDRIGHT) && !buttons;
    // The row of the selected tab sits next to the pane; the others keep their turn.
    int selRow = 0;
    for (size_t r = 0; r < rows.size(); ++r)
        for (int i : rows[r])
            if (i == st.cur) selRow = (int)r;
    const int n = (int)rows.size();
    const int step = l.rowHeight + (buttons ? kButtonGap : 0);
    for (int r = 0; r < n; ++r) {
        // Button rows stay in order from the top. Tab rows rotate: with three rows and the
        // selection in row 1, row 1 gets 0 (next to the pane), row 2 gets 1 and row 0 gets 2.
        // Selecting a tab in another row therefore moves all the rectangles.
        int fromPane = buttons ? (n - 1 - r) : ((r - selRow + n) % n);  // 0: next to the pane
        int top = kSelectedRaise + (n - 1 - fromPane) * step;
        int used = 0;
        for (size_t k = 0; k < rows[(size_t)r].size(); ++k) used += widths[(size_t)rows[(size_t)r][k]];
        int extra = stretch ? std::max(0, avail - used) : 0;
        int count = (int)rows[(size_t)r].size();
        int left = kSelectedRaise;
        for (int k = 0; k < count; ++k) {
            int i = rows[(size_t)r][(size_t)k];
            // The spare width is shared out evenly and the first tabs take the remainder: 10
            // pixels over three tabs become 4, 3 and 3, so the row ends exactly at the available
            // width.
            int w = widths[(size_t)i] + (count ? extra / count + (k < extra % count ? 1 : 0) : 0);
            l.rects[(size_t)i] = RECT{left, top, left + w, top + l.rowHeight};
            left += w + (buttons ? kButtonGap : 0);
        }
    }
    // step includes the gap after a button row, so the gap after the last row is taken off again.
    // Two button rows of 24 give 2 + 2 * 27 - 3 = 53.
    l.stripHeight = kSelectedRaise + n * step - (buttons ? kButtonGap : 0);
    // One row wider than the control: shifted to start at the first tab shown.
    if (!(style & TCS_MULTILINE) && !st.items.empty() && l.rects.back().right > rc.right - kSelectedRaise) {
        l.overflow = true;
        l.spinWidth = 2 * std::max(12, l.rowHeight - 4);
        const int room = (int)rc.right - kSelectedRaise - l.spinWidth;
        int last = (int)st.items.size() - 1;
        l.lastFirst = last;
        // Walks back from the last tab while the tail still fits beside the arrows. With a control
        // 200 wide, rows 24 high and five tabs of 60, the arrows take 40 and leave 156: two tabs
        // (120) fit, three (180) do not, so lastFirst is 3. Starting at the last tab keeps the
        // answer valid even when that tab alone is too wide.
        while (l.lastFirst > 0 && l.rects[(size_t)last].right - l.rects[(size_t)l.lastFirst - 1].left <= room - kSelectedRaise)
            --l.lastFirst;
        const int first = std::clamp(st.first, 0, l.lastFirst);
        const int shift = l.rects[(size_t)first].left - kSelectedRaise;
        for (RECT& r : l.rects) OffsetRect(&r, -shift, 0);
    }
    // The strip was laid out as if at the top and is now mirrored: in a control 100 high, a tab at
    // 2..26 moves to 74..98. Mirroring keeps the selected row next to the pane, which is now above
    // it.
    if (style & TCS_BOTTOM) {
        for (RECT& r : l.rects) {
            int t = rc.bottom - r.bottom, b = rc.bottom - r.top;
            r.top = t;
            r.bottom = b;
        }
    }
    return l;
}

// The pane below (or above) the tabs, and the display area inside it.
RECT Pane(HWND h, const TabLayout& l) {
    RECT rc;
    GetClientRect(h, &rc);
    if (Style(h) & TCS_BOTTOM)
        rc.bottom -= l.stripHeight;
    else
        rc.top += l.stripHeight;
    return rc;
}

// Converts between a window rectangle and its display area, in place. With larger false and a
// strip of 26, (0, 0, 200, 100) becomes (4, 30, 196, 96); with larger true the same amounts are
// added back. Only the strip height comes from the control, so the rectangle may be in any
// coordinates.
void AdjustRect(HWND h, const TabLayout& l, BOOL larger, RECT* r) {
    const bool buttons = Buttons(h);
    const bool bottom = (Style(h) & TCS_BOTTOM) != 0;
    const int strip = l.stripHeight + (buttons ? kButtonGap : 0);
    const int inset = buttons ? 0 : kInset;
    const int sign = larger ? -1 : 1;
    r->left += sign * inset;
    r->right -= sign * inset;
    if (bottom) {
        r->top += sign * inset;
        r->bottom -= sign * (strip + inset);
    } else {
        r->top += sign * (strip + inset);
        r->bottom -= sign * inset;
    }
}

// ---------------------------------------------------------------- notifications
// Whatever may notify the parent answers whether the control survived
// (false, or `alive`); when it did not, the caller touches nothing of it.
// Making the arrows of a long row tells the parent too (WM_PARENTNOTIFY).
using tavctl::Notify;

[[nodiscard]] bool SyncTips(HWND h, TabState& st);
[[nodiscard]] bool ShowTab(HWND h, TabState& st, int i);

// Selects item i as a person would: the parent may refuse.
tavctl::Done Select(HWND h, TabState& st, int i) {
    // The first value returned tells whether i is now the selection, the second whether the
    // control still exists.
    if (i < 0 || i >= (int)st.items.size()) return {false, true};
    // Choosing the selected tab again moves only the focus, and the parent is not notified.
    if (i == st.cur) {
        st.focus = i;
        return {true, true};
    }
    tavctl::Sent asked = Notify(h, TCN_SELCHANGING);
    if (!asked.alive) return {false, false};
    // A nonzero answer refuses the change. The index is checked again because the parent may have
    // deleted tabs while it handled the notification.
    if (asked.result || i >= (int)st.items.size()) return {false, true};
    st.cur = i;
    st.focus = i;
    // The tools are rebuilt even when nothing scrolled, because with several rows a new selection
    // can move the rows. All of this comes before TCN_SELCHANGE, so a parent that queries the
    // control from that handler sees the new selection.
    if (!ShowTab(h, st, i) || !SyncTips(h, st)) return {false, false};
    InvalidateRect(h, nullptr, TRUE);
    return {true, Notify(h, TCN_SELCHANGE).alive};
}

// ---------------------------------------------------------------- tooltips (TCS_TOOLTIPS)
// A tool for each tab. A tip that shows pops when its tool goes, which the
// parent hears of through the control: false when it destroyed the control.
bool SyncTips(HWND h, TabState& st) {
    if (!st.tips || !IsWindow(st.tips)) return true;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = h;
    // Index 0 is enumerated each time because deleting a tool moves the next one into its place.
    // The loop ends when the tooltip has no tools left.
    while (SendMessageW(st.tips, TTM_ENUMTOOLSW, 0, (LPARAM)&ti))
        if (!tavctl::SendFor(h, st.tips, TTM_DELTOOLW, 0, (LPARAM)&ti).alive) return false;
    // Computed only after the deletions, since those can reach the parent and its handlers may
    // change the tabs.
    TabLayout l = ComputeTabLayout(h, st);
    for (size_t i = 0; i < st.items.size(); ++i) {
        TTTOOLINFOW t{};
        t.cbSize = sizeof t;
        t.hwnd = h;
        // The tool id is the tab's index, so a tool is right only until tabs are inserted or
        // removed. That is why the whole set is rebuilt on a change.
        t.uId = i;
        t.rect = l.rects[i];
        // Makes the tooltip ask this window for the text when it needs it; OnTabNotify passes the
        // request on to the parent.
        t.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(st.tips, TTM_ADDTOOLW, 0, (LPARAM)&t);
    }
    return true;
}

// ---------------------------------------------------------------- painting
// A tab's image and text (an owner draws its own); false when the owner
// destroyed the control.
[[nodiscard]] bool DrawContent(HWND h, HDC dc, TabState& st, int i, RECT r, bool selected) {
    const TabItem& it = st.items[(size_t)i];
    if (Style(h) & TCS_OWNERDRAWFIXED)
        return tavctl::SendDrawItem(h, ODT_TAB, (UINT)i, selected ? ODS_SELECTED : 0, dc, r, (ULONG_PTR)it.lParam).alive;
    RECT t = r;
    t.left += st.padding.cx;
    t.right -= st.padding.cx;
    if (st.images && it.image >= 0) {
        SIZE img = ImageSize(st);
        // An image without text is centred, otherwise it starts one padding in. In a tab 74 wide
        // with padding 6 and an image of 16, the image is at 6 and the text gets 28..68, the 40
        // that ComputeTabLayout measured.
        int x = it.text.empty() ? (r.left + r.right - img.cx) / 2 : t.left;
        ImageList_Draw(st.images, it.image, dc, x, (r.top + r.bottom - img.cy) / 2, ILD_TRANSPARENT);
        t.left += img.cx + st.padding.cx;
    }
    if (!it.text.empty()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawTextW(dc, it.text.c_str(), (int)it.text.size(), &t, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    if (st.focused && i == st.focus && !(Style(h) & TCS_FOCUSNEVER)) {
        RECT f = r;
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
    return true;
}

// TCS_BUTTONS: every tab a push button, the selected one pushed.
[[nodiscard]] bool PaintButtons(HWND h, HDC dc, TabState& st, const TabLayout& l) {
    const DWORD style = Style(h);
    for (size_t i = 0; i < st.items.size(); ++i) {
        RECT r = l.rects[i];
        const bool down = (int)i == st.cur || (st.items[i].state & TCIS_BUTTONPRESSED);
        // A flat button gets a frame only while it is down; otherwise just its content shows on
        // the background.
        if (!(style & TCS_FLATBUTTONS) || down)
            DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
        // Moves the content one pixel with the pushed frame. r is a copy, so the layout stays as
        // it was.
        if (down) OffsetRect(&r, 1, 1);
        if (!DrawContent(h, dc, st, (int)i, r, (int)i == st.cur)) return false;
    }
    return true;
}

// The selected tab stands out and joins the pane.
[[nodiscard]] bool PaintSelectedTab(HWND h, HDC dc, TabState& st, const TabLayout& l, UINT sides) {
    const bool bottom = (Style(h) & TCS_BOTTOM) != 0;
    RECT r = l.rects[(size_t)st.cur];
    // The tab grows over its neighbours by the margin the layout reserved, which is why it has to
    // be painted after them.
    InflateRect(&r, kSelectedRaise, 0);
    if (bottom) {
        r.top -= 1;
        r.bottom += kSelectedRaise;
    } else {
        r.top -= kSelectedRaise;
        r.bottom += 1;
    }
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, EDGE_RAISED, sides);
    // Wipes out the pane's edge below the tab so that the two look like one surface. For a tab at
    // 2..26 the pane begins at 26 and this strip covers 25..28, including both lines of the raised
    // edge.
    RECT join = bottom ? RECT{r.left + 2, r.top - 1, r.right - 2, r.top + 1}
                       : RECT{r.left + 2, r.bottom - 2, r.right - 2, r.bottom + 1};
    FillRect(dc, &join, GetSysColorBrush(COLOR_BTNFACE));
    RECT content = l.rects[(size_t)st.cur];
    OffsetRect(&content, 0, bottom ? 1 : -1);
    return DrawContent(h, dc, st, st.cur, content, true);
}

// The pane and the tabs on it, the selected one last.
[[nodiscard]] bool PaintTabsAndPane(HWND h, HDC dc, TabState& st, const TabLayout& l) {
    RECT pane = Pane(h, l);
    // The pane goes first because the selected tab later paints over part of its edge.
    if (!st.items.empty() || !IsRectEmpty(&pane)) DrawEdge(dc, &pane, EDGE_RAISED, BF_RECT | BF_SOFT);
    const UINT sides = BF_LEFT | BF_RIGHT | ((Style(h) & TCS_BOTTOM) ? BF_BOTTOM : BF_TOP) | BF_SOFT;
    for (size_t i = 0; i < st.items.size(); ++i) {
        if ((int)i == st.cur) continue;
        RECT r = l.rects[i];
        if (st.items[i].state & TCIS_HIGHLIGHTED) {
            RECT in = r;
            InflateRect(&in, -2, -2);
            FillRect(dc, &in, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        DrawEdge(dc, &r, EDGE_RAISED, sides);
        if (!DrawContent(h, dc, st, (int)i, r, false)) return false;
    }
    return st.cur < 0 || st.cur >= (int)st.items.size() || PaintSelectedTab(h, dc, st, l, sides);
}

void PaintTabs(HWND h, HDC dc) {
    TabState* st = FindTab(h);
    if (!st) return;
    RECT rc;
    GetClientRect(h, &rc);
    // The whole client area is filled here because TabProc answers WM_ERASEBKGND without erasing
    // anything.
    FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
    TabLayout l = ComputeTabLayout(h, *st);
    HGDIOBJ oldFont = st->font ? SelectObject(dc, st->font) : nullptr;
    if (Style(h) & TCS_BUTTONS)
        (void)PaintButtons(h, dc, *st, l);
    else
        (void)PaintTabsAndPane(h, dc, *st, l);
    // Uses only locals: an owner-drawing parent may have destroyed the control during the
    // painting, and *st with it.
    if (oldFont) SelectObject(dc, oldFont);
}

// ---------------------------------------------------------------- items
void FillItem(const TabItem& it, TCITEMW* ti) {
    if (ti->mask & TCIF_TEXT) {
        if (ti->pszText && ti->cchTextMax > 0) {
            // One place is kept for the terminator, so longer text is cut: "General" into a buffer
            // of 5 gives "Gene". A null or zero-sized buffer is left alone.
            size_t n = std::min(it.text.size(), (size_t)ti->cchTextMax - 1);
            std::copy(it.text.begin(), it.text.begin() + (ptrdiff_t)n, ti->pszText);
            ti->pszText[n] = 0;
        }
    }
    if (ti->mask & TCIF_IMAGE) ti->iImage = it.image;
    if (ti->mask & TCIF_PARAM) ti->lParam = it.lParam;
    if (ti->mask & TCIF_STATE) ti->dwState = it.state & ti->dwStateMask;
}

void ApplyItem(TabItem& it, const TCITEMW* ti) {
    if (ti->mask & TCIF_TEXT) {
        LPCWSTR s = ti->pszText;
        // Callback text and resource ids are not pointers to characters and must not be read as
        // such; a tab given one gets an empty text.
        it.text = (s && s != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(s)) ? std::wstring(s) : std::wstring();
    }
    if (ti->mask & TCIF_IMAGE) it.image = ti->iImage;
    if (ti->mask & TCIF_PARAM) it.lParam = ti->lParam;
    // Only the bits named in dwStateMask change: state 3 with mask 1 and new value 0 becomes 2.
    if (ti->mask & TCIF_STATE) it.state = (it.state & ~ti->dwStateMask) | (ti->dwState & ti->dwStateMask);
}

// Shows the arrows while one row holds more tabs than fit, and keeps them
// at the first tab shown. Making them tells the parent: false when it
// destroyed the control.
[[nodiscard]] bool SyncSpin(HWND h, TabState& st) {
    TabLayout l = ComputeTabLayout(h, st);
    if (!l.overflow) {
        // Once everything fits, the row starts at its first tab again. The arrows are hidden
        // rather than destroyed, so they can be reused.
        st.first = 0;
        if (st.spin) ShowWindow(st.spin, SW_HIDE);
        return true;
    }
    st.first = std::clamp(st.first, 0, l.lastFirst);
    RECT rc;
    GetClientRect(h, &rc);
    const int cy = std::max(8, l.rowHeight - 4);
    const int x = rc.right - l.spinWidth;
    const int y = (Style(h) & TCS_BOTTOM) ? rc.bottom - l.stripHeight + 2 : l.stripHeight - cy - 2;
    if (!st.spin || !IsWindow(st.spin)) {
        HWND spin = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | UDS_HORZ, x, y, l.spinWidth, cy, h, nullptr,
                                    nullptr, nullptr);
        // Must come before the write to st, which no longer exists if the parent destroyed the
        // control while the arrows were being made.
        if (!IsWindow(h)) return false;
        st.spin = spin;
        // Failing to make the arrows is not fatal: the control carries on without them.
        if (!st.spin) return true;
    }
    SetWindowPos(st.spin, HWND_TOP, x, y, l.spinWidth, cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The range goes before the position, because an up-down control limits a position to the
    // range it has at that moment.
    SendMessageW(st.spin, UDM_SETRANGE32, 0, l.lastFirst);
    SendMessageW(st.spin, UDM_SETPOS32, 0, st.first);
    return true;
}

// The layout changed: the arrows, the tips and the drawing follow.
[[nodiscard]] bool Changed(HWND h, TabState& st) {
    // The arrows go first: SyncSpin may clamp st.first, and the tools' rectangles depend on it.
    if (!SyncSpin(h, st) || !SyncTips(h, st)) return false;
    InvalidateRect(h, nullptr, TRUE);
    return true;
}

// Scrolls a long row so that tab i shows whole.
bool ShowTab(HWND h, TabState& st, int i) {
    TabLayout l = ComputeTabLayout(h, st);
    if (!l.overflow || i < 0 || i >= (int)st.items.size()) return true;
    RECT rc;
    GetClientRect(h, &rc);
    // The same room that ComputeTabLayout used to find lastFirst; the two must agree, or the last
    // tab might not be scrolled fully into view.
    const int room = (int)rc.right - kSelectedRaise - l.spinWidth;
    int first = std::clamp(st.first, 0, l.lastFirst);
    // A tab left of the row shown becomes its first. One to the right moves the start only as far
    // as needed: with tabs of 60 and a room of 158, showing tab 3 from first 0 needs 242, then
    // 182, then 122, and stops at first 2. A tab wider than the room ends up starting at the left
    // edge.
    if (i < first) {
        first = i;
    } else {
        // Every rectangle moves by the same shift: distances between them hold.
        while (first < i && first < l.lastFirst &&
               l.rects[(size_t)i].right - l.rects[(size_t)first].left + kSelectedRaise > room)
            ++first;
    }
    if (first == st.first) return true;
    st.first = first;
    return Changed(h, st);
}

int HitTest(HWND h, TabState& st, POINT pt, UINT* flags) {
    TabLayout l = ComputeTabLayout(h, st);
    if (l.overflow) {
        RECT rc;
        GetClientRect(h, &rc);
        // Scrolled tabs still have rectangles in these areas, so the point must be turned away
        // before any rectangle is tried.
        if (pt.x >= rc.right - l.spinWidth || pt.x < kSelectedRaise) {
            if (flags) *flags = TCHT_NOWHERE;
            return -1;  // under the arrows or left of the row shown
        }
    }
    // The raised selected tab first: it overlaps its neighbours.
    auto inItem = [&](int i) {
        RECT r = l.rects[(size_t)i];
        // Matches the raised look of the selected tab. Buttons are not raised, so they keep their
        // plain rectangle.
        if (i == st.cur && !Buttons(h)) InflateRect(&r, kSelectedRaise, kSelectedRaise);
        return PtInRect(&r, pt) != 0;
    };
    int hit = -1;
    if (st.cur >= 0 && st.cur < (int)st.items.size() && inItem(st.cur)) hit = st.cur;
    for (size_t i = 0; i < st.items.size() && hit < 0; ++i)
        if (inItem((int)i)) hit = (int)i;
    if (flags) {
        *flags = TCHT_NOWHERE;
        if (hit >= 0) {
            *flags = TCHT_ONITEMLABEL;
            if (st.images && st.items[(size_t)hit].image >= 0) {
                SIZE img = ImageSize(st);
                int left = l.rects[(size_t)hit].left + st.padding.cx;
                if (pt.x >= left && pt.x < left + img.cx) *flags = TCHT_ONITEMICON;
            }
        }
    }
    return hit;
}

// Buttons move the focus; tabs select as they go.
void MoveFocus(HWND h, TabState& st, int to) {
    int n = (int)st.items.size();
    if (n == 0) return;
    // An arrow key at either end stays on the end tab. With no focus and no selection the caller
    // counts from -1, and the first arrow key in either direction lands on tab 0.
    to = std::clamp(to, 0, n - 1);
    if (!Buttons(h)) {
        (void)Select(h, st, to);
        return;
    }
    st.focus = to;
    if (ShowTab(h, st, to)) InvalidateRect(h, nullptr, TRUE);
}

// ---------------------------------------------------------------- window messages
// TCS_TOOLTIPS: a tooltip of the control's own.
void OnTabCreate(HWND h) {
    if (!(Style(h) & TCS_TOOLTIPS)) return;
    HWND tips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
    // No tools are added here because there are no tabs yet; each insertion adds them through
    // Changed. If the tooltip could not be made, tips stays null and the tooltip steps are
    // skipped.
    if (TabState* st = FindTab(h)) st->tips = tips;
}

void OnTabDestroy(HWND h) {
    TabState* st = FindTab(h);
    if (!st) return;
    // A tooltip handed over with TCM_SETTOOLTIPS may have another owner, in which case it is left
    // to that owner.
    if (st->tips && IsWindow(st->tips) && GetWindow(st->tips, GW_OWNER) == h) DestroyWindow(st->tips);
    st->tips = nullptr;
}

// The tooltip learns of the mouse; what it shows asks the parent through
// the control. False when the parent destroyed the control meanwhile.
[[nodiscard]] bool RelayToTips(HWND h, const TabState& st, UINT msg, WPARAM w, LPARAM l) {
    if (!st.tips || !((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_NCMOUSEMOVE)) return true;
    MSG m{h, msg, w, l, 0, {}};
    return tavctl::SendFor(h, st.tips, TTM_RELAYEVENT, 0, (LPARAM)&m).alive;
}

void OnTabSetFont(HWND h, TabState& st, HFONT font, bool redraw) {
    st.font = font;
    if (SyncTips(h, st) && redraw) InvalidateRect(h, nullptr, TRUE);
}

// The arrows of a long row moved.
void OnTabHScroll(HWND h, TabState& st, HWND from, WORD code, int pos) {
    // Other scroll codes, such as the one that ends a scroll, carry no position to apply. The
    // position needs no check here because SyncSpin clamps it.
    if (!st.spin || from != st.spin || code != SB_THUMBPOSITION) return;
    st.first = pos;
    (void)Changed(h, st);
}

void OnTabFocus(HWND h, TabState& st, bool gained) {
    st.focused = gained;
    // The first time the control gets the focus, the selected tab becomes the focused item. The
    // parent is notified last, since it may destroy the control.
    if (st.focus < 0) st.focus = st.cur;
    InvalidateRect(h, nullptr, TRUE);
    (void)Notify(h, gained ? NM_SETFOCUS : NM_KILLFOCUS);
}

// A press on a tab selects it (TCS_FOCUSONBUTTONDOWN takes the focus first).
void OnTabButtonDown(HWND h, TabState& st, POINT pt) {
    int i = HitTest(h, st, pt, nullptr);
    if (i < 0) return;
    const DWORD style = Style(h);
    if ((style & TCS_FOCUSONBUTTONDOWN) && !(style & TCS_FOCUSNEVER) && GetFocus() != h) SetFocus(h);
    // Moving the focus runs handlers of other windows, which may have destroyed the control. They
    // may also have changed the tabs, and Select checks the index again for that.
    if (!IsWindow(h)) return;
    // Set before Select, after which st may be gone.
    st.pressed = true;
    (void)Select(h, st, i);
}

void OnTabButtonUp(HWND h, TabState& st) {
    if (!st.pressed) return;
    // Cleared before the notification for the same reason. The release is not hit-tested: a press
    // on a tab followed by a release elsewhere in the control still counts as a click.
    st.pressed = false;
    (void)Notify(h, NM_CLICK);
}

int Focused(const TabState& st) { return st.focus >= 0 ? st.focus : st.cur; }

// The parent hears of the key first (TCN_KEYDOWN); false: not a key of the control.
bool OnTabKeyDown(HWND h, TabState& st, WPARAM vk, LPARAM l) {
    NMTCKEYDOWN kd{};
    kd.wVKey = (WORD)vk;
    kd.flags = (UINT)HIWORD(l);
    // Answering true keeps TabProc from passing the key on for a window that no longer exists.
    if (!Notify(h, TCN_KEYDOWN, &kd.hdr).alive) return true;
    // Read after the notification, because the parent may have moved the focus or the selection
    // while handling it.
    const int from = Focused(st);
    switch (vk) {
    case VK_LEFT:
    case VK_UP: MoveFocus(h, st, from - 1); return true;
    case VK_RIGHT:
    case VK_DOWN: MoveFocus(h, st, from + 1); return true;
    case VK_HOME: MoveFocus(h, st, 0); return true;
    case VK_END: MoveFocus(h, st, (int)st.items.size() - 1); return true;
    case VK_SPACE:
    case VK_RETURN:
        // Arrow keys only move the focus among buttons, so these keys make the choice. Tabs are
        // selected as the focus moves, and there the keys are taken without effect.
        if (Buttons(h) && st.focus >= 0) (void)Select(h, st, st.focus);
        return true;
    default: return false;
    }
}

// The tooltip asks for a tab's text: the parent answers, as for the tab itself.
LRESULT OnTabNotify(HWND h, const TabState& st, WPARAM id, NMHDR* nm) {
    // Notifications from elsewhere, such as the arrows asking whether they may move, get 0, which
    // lets the move go ahead.
    if (!nm || !st.tips || nm->hwndFrom != st.tips) return 0;
    return tavctl::SendToParent(h, WM_NOTIFY, id, (LPARAM)nm).result;
}

// ---------------------------------------------------------------- items (TCM_ messages)
bool ValidIndex(const TabState& st, int i) { return i >= 0 && i < (int)st.items.size(); }

LRESULT OnInsertItem(HWND h, TabState& st, int at, const TCITEMW* ti) {
    if (!ti || at < 0) return -1;
    // An index past the end appends: inserting at 10 among three tabs puts the new one at 3 and
    // returns 3.
    int i = std::min(at, (int)st.items.size());
    TabItem it;
    ApplyItem(it, ti);
    st.items.insert(st.items.begin() + i, it);
    // A selection at or after the new tab moves up with its tab: with tab 1 selected, inserting at
    // 1 makes it 2. The selection can also be missing because the selected tab was deleted, and
    // then the next insertion selects tab 0. The parent is not notified in either case.
    if (st.cur < 0)
        st.cur = 0;  // the first tab is selected from the start
    else if (st.cur >= i)
        ++st.cur;
    if (st.focus >= i) ++st.focus;
    (void)Changed(h, st);
    return i;
}

LRESULT OnDeleteItem(HWND h, TabState& st, int i) {
    if (!ValidIndex(st, i)) return FALSE;
    st.items.erase(st.items.begin() + i);
    // Deleting the selected tab leaves no selection; no neighbour takes its place and the parent
    // is not notified. Deleting tab 1 while tab 3 is selected turns the selection into 2.
    if (st.cur == i)
        st.cur = -1;
    else if (st.cur > i)
        --st.cur;
    if (st.focus == i)
        st.focus = -1;
    else if (st.focus > i)
        --st.focus;
    (void)Changed(h, st);
    return TRUE;
}

LRESULT OnDeleteAllItems(HWND h, TabState& st) {
    st.items.clear();
    st.cur = st.focus = -1;
    (void)Changed(h, st);
    return TRUE;
}

LRESULT OnGetItem(const TabState& st, int i, TCITEMW* ti) {
    if (!ti || !ValidIndex(st, i)) return FALSE;
    FillItem(st.items[(size_t)i], ti);
    return TRUE;
}

LRESULT OnSetItem(HWND h, TabState& st, int i, const TCITEMW* ti) {
    if (!ti || !ValidIndex(st, i)) return FALSE;
    ApplyItem(st.items[(size_t)i], ti);
    (void)Changed(h, st);
    return TRUE;
}

// A selection by the program: the parent hears nothing.
LRESULT OnSetCurSel(HWND h, TabState& st, int i) {
    if (!ValidIndex(st, i)) return -1;
    int old = st.cur;
    st.cur = st.focus = i;
    // Changed runs first and may report that the control is gone; only then is it known whether
    // ShowTab may touch the state. The old index is a local and can be returned either way.
    if (Changed(h, st)) (void)ShowTab(h, st, i);
    return old;
}

LRESULT OnSetCurFocus(HWND h, TabState& st, int i) {
    if (!ValidIndex(st, i)) return 0;
    // Among buttons only the focus moves. For tabs this is a real selection through Select, so
    // unlike TCM_SETCURSEL it notifies the parent and can be refused.
    if (Buttons(h)) {
        st.focus = i;
        InvalidateRect(h, nullptr, TRUE);
    } else {
        (void)Select(h, st, i);
    }
    return 0;
}

LRESULT OnGetItemRect(HWND h, TabState& st, int i, RECT* out) {
    if (!out || !ValidIndex(st, i)) return FALSE;
    *out = ComputeTabLayout(h, st).rects[(size_t)i];
    return TRUE;
}

LRESULT OnHitTest(HWND h, TabState& st, TCHITTESTINFO* hi) { return hi ? HitTest(h, st, hi->pt, &hi->flags) : -1; }

LRESULT OnAdjustRect(HWND h, TabState& st, BOOL larger, RECT* r) {
    if (r) AdjustRect(h, ComputeTabLayout(h, st), larger, r);
    return 0;
}

LRESULT OnSetImageList(HWND h, TabState& st, HIMAGELIST images) {
    HIMAGELIST old = st.images;
    st.images = images;
    (void)Changed(h, st);
    return (LRESULT)old;
}

// The image goes from the list; the tabs' image indexes follow.
LRESULT OnRemoveImage(HWND h, TabState& st, int gone) {
    if (st.images) ImageList_Remove(st.images, gone);
    for (TabItem& it : st.items) {
        // Keeps each tab on its own picture: removing image 2 turns the indexes 0, 2, 3 into 0,
        // -1, 2.
        if (it.image == gone)
            it.image = -1;
        else if (it.image > gone)
            --it.image;
    }
    (void)Changed(h, st);
    return 0;
}

// Answers the old width and height.
LRESULT OnSetItemSize(HWND h, TabState& st, SIZE size) {
    // Measured before the new size is stored, so the answer describes the old layout. When no
    // width had been set, the width of tab 0 stands in, or 0 without tabs.
    TabLayout lay = ComputeTabLayout(h, st);
    int oldCx = st.itemSize.cx > 0 ? st.itemSize.cx : (lay.rects.empty() ? 0 : lay.rects[0].right - lay.rects[0].left);
    int oldCy = lay.rowHeight;
    st.itemSize = size;
    (void)Changed(h, st);
    return MAKELONG(oldCx, oldCy);
}

LRESULT OnSetPadding(HWND h, TabState& st, SIZE padding) {
    st.padding = padding;
    (void)Changed(h, st);
    return 0;
}

LRESULT OnSetMinTabWidth(HWND h, TabState& st, int width) {
    int old = st.minWidth;
    // A negative width brings back the default minimum that ComputeTabLayout works out from the
    // padding and the images.
    st.minWidth = width;
    (void)Changed(h, st);
    return old;
}

// Buttons lose their pressed state (all but the selected one with wParam).
LRESULT OnDeselectAll(HWND h, TabState& st, bool keepSelected) {
    for (size_t i = 0; i < st.items.size(); ++i)
        if (!keepSelected || (int)i != st.cur) st.items[i].state &= ~TCIS_BUTTONPRESSED;
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT OnHighlightItem(HWND h, TabState& st, int i, bool on) {
    if (!ValidIndex(st, i)) return FALSE;
    if (on)
        st.items[(size_t)i].state |= TCIS_HIGHLIGHTED;
    else
        st.items[(size_t)i].state &= ~TCIS_HIGHLIGHTED;
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

LRESULT OnSetToolTips(HWND h, TabState& st, HWND tips) {
    st.tips = tips;
    (void)SyncTips(h, st);
    return 0;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    TabState* p = tavctl::ProcState<TabState>(h, msg);
    if (!p) return DefWindowProcW(h, msg, w, l);
    if (msg == WM_CREATE) OnTabCreate(h);
    if (msg == WM_DESTROY) OnTabDestroy(h);
    TabState& st = *p;
    // The tooltip sees mouse messages before the control acts on them. If the parent destroyed the
    // control meanwhile, st is dangling and the message must end here.
    if (!RelayToTips(h, st, msg, w, l)) return 0;
    switch (msg) {
    case WM_SETFONT: OnTabSetFont(h, st, (HFONT)w, LOWORD(l) != 0); return 0;
    case WM_GETFONT: return (LRESULT)st.font;
    case WM_SIZE: (void)Changed(h, st); return 0;
    case WM_HSCROLL: OnTabHScroll(h, st, (HWND)l, LOWORD(w), (short)HIWORD(w)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintTabs);
    case WM_PRINTCLIENT: PaintTabs(h, (HDC)w); return 0;
    // Without this a dialog would use the arrow keys to move between its controls, and they would
    // never reach OnTabKeyDown.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: OnTabFocus(h, st, true); return 0;
    case WM_KILLFOCUS: OnTabFocus(h, st, false); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: OnTabButtonDown(h, st, tavctl::PointOf(l)); return 0;
    case WM_LBUTTONUP: OnTabButtonUp(h, st); return 0;
    case WM_RBUTTONUP: (void)Notify(h, NM_RCLICK); return 0;
    case WM_KEYDOWN:
        if (OnTabKeyDown(h, st, w, l)) return 0;
        break;
    case WM_NOTIFY: return OnTabNotify(h, st, w, (NMHDR*)l);

    case TCM_GETITEMCOUNT: return (LRESULT)st.items.size();
    case TCM_INSERTITEMW: return OnInsertItem(h, st, (int)w, (const TCITEMW*)l);
    case TCM_DELETEITEM: return OnDeleteItem(h, st, (int)w);
    case TCM_DELETEALLITEMS: return OnDeleteAllItems(h, st);
    case TCM_GETITEMW: return OnGetItem(st, (int)w, (TCITEMW*)l);
    case TCM_SETITEMW: return OnSetItem(h, st, (int)w, (const TCITEMW*)l);
    case TCM_GETCURSEL: return st.cur;
    case TCM_SETCURSEL: return OnSetCurSel(h, st, (int)w);
    case TCM_GETCURFOCUS: return Focused(st);
    case TCM_SETCURFOCUS: return OnSetCurFocus(h, st, (int)w);
    case TCM_GETITEMRECT: return OnGetItemRect(h, st, (int)w, (RECT*)l);
    case TCM_HITTEST: return OnHitTest(h, st, (TCHITTESTINFO*)l);
    case TCM_ADJUSTRECT: return OnAdjustRect(h, st, (BOOL)w, (RECT*)l);
    case TCM_SETIMAGELIST: return OnSetImageList(h, st, (HIMAGELIST)l);
    case TCM_GETIMAGELIST: return (LRESULT)st.images;
    case TCM_REMOVEIMAGE: return OnRemoveImage(h, st, (int)w);
    case TCM_SETITEMSIZE: return OnSetItemSize(h, st, SIZE{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    case TCM_SETPADDING: return OnSetPadding(h, st, SIZE{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    case TCM_GETROWCOUNT: return ComputeTabLayout(h, st).rows;
    case TCM_SETMINTABWIDTH: return OnSetMinTabWidth(h, st, (int)l);
    case TCM_DESELECTALL: return OnDeselectAll(h, st, w != 0);
    case TCM_HIGHLIGHTITEM: return OnHighlightItem(h, st, (int)w, LOWORD(l) != 0);
    case TCM_GETTOOLTIPS: return (LRESULT)st.tips;
    case TCM_SETTOOLTIPS: return OnSetToolTips(h, st, (HWND)w);
    case TCM_SETEXTENDEDSTYLE:
    case TCM_GETEXTENDEDSTYLE: return 0;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavtab

namespace tavctl {

BOOL RegisterTab() {
    // CS_DBLCLKS makes the second of two quick presses arrive as WM_LBUTTONDBLCLK, which TabProc
    // handles as an ordinary press. The redraw styles repaint the whole window on a resize, since
    // rows and pane depend on its size.
    return RegisterControlClass(WC_TABCONTROLW, tavtab::TabProc, IDC_ARROW, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace tavctl
