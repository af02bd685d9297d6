// The "tooltips_class32" window class.
#include "controls/tooltip.h"
#include "controls_internal.h"

#include "resources/resources.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavtip {
namespace {

// Implements a tooltip control as a window procedure working on one TipState per tip window,
// looked up by handle. Mouse messages of the tool windows arrive through a subclass or a relay
// message, are matched to a tool, and then either start a delay timer or show the tip at once.
// Showing fetches the text, sizes and places the window, tells the tool's owner, and leaves the
// drawing to the paint code. An owner runs its own code in answer to a notification and may delete
// tools or destroy the tip. Helpers that notify therefore report whether the tip is still alive,
// and on false the caller must not touch the state again.
constexpr UINT_PTR kTimerInitial = 1;
constexpr UINT_PTR kTimerAutopop = 2;
constexpr UINT_PTR kTimerLeave = 3;  // watches whether the mouse left the tool
constexpr UINT kLeavePoll = 100;
constexpr int kPad = 2;           // text to border, plain tips
constexpr int kBalloonPad = 8;    // text to outline, balloons
constexpr int kStem = 14;         // height of a balloon's stem
constexpr int kStemX = 16;        // stem tip from the balloon's left side
constexpr int kCursorDrop = 20;   // a tip shows this far below the cursor
constexpr size_t kTextChars = 80; // text buffers of unknown size get at most this

// One registered tool, identified by the pair of hwnd and id. With TTF_IDISHWND the id is itself a
// window handle and the whole of that window is the tool. The text comes from one of three
// sources, tried in this order: the owner (callback), a string resource (resId), or the stored
// text.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    bool callback = false;
    UINT resId = 0;  // string resource of hinst (0: text)
    std::wstring text;
    LPARAM lParam = 0;
};

// State of one tip window. The fields cur, shown, suppressed and trackTool are positions in tools,
// with -1 for none, so whatever erases a tool must also move them, as RemoveTool does.
struct TipState {
    std::vector<Tool> tools;
    bool active = true;
    int initial = -1, autopop = -1, reshow = -1;  // -1: from the double-click time
    // A value above 0 wraps the text at that width; 0 or less keeps it on a single line.
    int maxWidth = -1;
    RECT margin{};
    COLORREF bk = CLR_INVALID, fg = CLR_INVALID;
    std::wstring title;
    UINT_PTR titleIcon = TTI_NONE;
    // Set by WM_SETFONT and not deleted here; ownFont and boldFont are made on demand and are
    // deleted with the tip.
    HFONT font = nullptr;
    HFONT ownFont = nullptr;
    HFONT boldFont = nullptr;
    HFONT boldFrom = nullptr;
    int cur = -1;         // tool the mouse is in
    int shown = -1;       // tool whose tip shows
    int suppressed = -1;  // clicked or timed out: no tip until the mouse leaves it
    bool tracking = false;
    int trackTool = -1;
    POINT trackPos{};
    ULONGLONG leftAt = 0;  // when a showing tip was left (0: not recently)
    // Together with lastWnd and lastPt this tells a real movement from a move message repeated at
    // the same point.
    bool hasLast = false;
    HWND lastWnd = nullptr;
    POINT lastPt{};        // screen point of the last mouse message
    std::wstring text;     // text of the showing tip
    // Chosen by Placement; the window region and the painting both read it, so they agree on which
    // side the stem is.
    bool stemBelow = false;
};

tavctl::WindowStateTable<TipState> TipStates() { return {}; }
TipState* FindTip(HWND h) { return tavctl::FindWindowState<TipState>(h); }

// Both ranges run from the move message to the middle button's double click, so wheel messages
// fall outside them.
bool IsMouseMessage(UINT m) {
    return (m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}
bool IsMoveMessage(UINT m) { return m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE; }

// ---------------------------------------------------------------- watching tool windows
// Relays the mouse messages of a watched window to one tip (the link's id).
LRESULT CALLBACK WatchSubclass(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR) {
    // The tip's handle serves as the subclass id, so several tips can watch one window, and
    // watching it again for the same tip adds no second link.
    HWND tip = (HWND)id;
    // The tip may be destroyed while this link still exists, so its handle is tested before each
    // relay.
    if (IsMouseMessage(m) && IsWindow(tip)) {
        MSG msg{h, m, w, l, (DWORD)GetMessageTime(), {}};
        GetCursorPos(&msg.pt);
        // The message is sent, not posted, so the tip has dealt with the event before the window
        // itself sees it.
        SendMessageW(tip, TTM_RELAYEVENT, 0, (LPARAM)&msg);
    }
    // A subclass has to be taken off before its window is gone, and this is the last message that
    // allows it.
    if (m == WM_NCDESTROY) RemoveWindowSubclass(h, WatchSubclass, id);
    return DefSubclassProc(h, m, w, l);
}

// The window whose mouse messages matter to a tool: the tool itself when its id is a window,
// otherwise the window that contains its rectangle.
HWND WatchedWindow(const Tool& t) { return (t.flags & TTF_IDISHWND) ? (HWND)t.id : t.hwnd; }

void Watch(HWND tip, HWND wnd) {
    if (IsWindow(wnd)) SetWindowSubclass(wnd, WatchSubclass, (UINT_PTR)tip, 0);
}

// Stops watching wnd for the tip unless another of its tools still asks for it.
void Unwatch(HWND tip, const TipState& st, HWND wnd) {
    // One link serves all tools of this tip in the window. The caller must first erase the tool or
    // change its flags, or the scan finds that same tool and the link stays.
    for (const Tool& t : st.tools)
        if ((t.flags & TTF_SUBCLASS) && WatchedWindow(t) == wnd) return;
    if (IsWindow(wnd)) RemoveWindowSubclass(wnd, WatchSubclass, (UINT_PTR)tip);
}

// ---------------------------------------------------------------- tool records
// Version of a TOOLINFO by its size: 1 (no lParam), 2 (no lpReserved), 3; 0 when too small.
int Version(const TTTOOLINFOW* ti) {
    if (!ti) return 0;
    const UINT n = ti->cbSize;
    if (n == 40 || n == TTTOOLINFOW_V1_SIZE) return 1;
    if (n == 44 || n == TTTOOLINFOW_V2_SIZE) return 2;
    // Known sizes are matched exactly first, then by range from the largest down, so a size
    // between two layouts counts as the smaller one and anything beyond version 3 counts as 3.
    if (n == 48 || n >= TTTOOLINFOW_V3_SIZE) return 3;
    if (n >= TTTOOLINFOW_V2_SIZE) return 2;
    if (n >= TTTOOLINFOW_V1_SIZE) return 1;
    return 0;
}

// The callback marker is a special pointer value, not the address of a string, so it has to be
// recognized before any text is read through it.
bool IsCallback(LPCWSTR p) { return p == LPSTR_TEXTCALLBACKW; }

// Replaces the text source as a whole: the previous callback flag, resource id and string are
// cleared first so that no old source survives. A null text leaves the tool with an empty string,
// for which no tip is shown.
void SetText(Tool& t, HINSTANCE hinst, LPCWSTR text) {
    t.hinst = hinst;
    t.callback = IsCallback(text);
    t.resId = 0;
    t.text.clear();
    if (t.callback || text == nullptr) return;
    if (IS_INTRESOURCE(text)) {
        // A string id means something only with the module that holds it.
        if (hinst) t.resId = (UINT)(ULONG_PTR)text;
        return;
    }
    // The string is copied, so the caller's buffer need not outlive the message.
    t.text = text;
}

// A null or too small record gives -1 before its other fields are read. Callers that get an index
// of 0 or more may therefore rely on ti being usable.
int FindTool(const TipState& st, const TTTOOLINFOW* ti) {
    if (!Version(ti)) return -1;
    for (size_t i = 0; i < st.tools.size(); ++i)
        if (st.tools[i].hwnd == ti->hwnd && st.tools[i].id == ti->uId) return (int)i;
    return -1;
}

// Cuts the text to the buffer and always ends it with a zero: with cap 80 and 100 characters, 79
// are copied and dst[79] becomes 0.
void CopyChars(LPWSTR dst, size_t cap, const std::wstring& s) {
    if (!dst || cap == 0) return;
    size_t n = std::min(s.size(), cap - 1);
    std::copy(s.begin(), s.begin() + (ptrdiff_t)n, dst);
    dst[n] = 0;
}

std::wstring LoadText(HINSTANCE inst, UINT id) {
    // A string that does not fit is cut to 1023 characters, and a missing one gives an empty
    // string.
    WCHAR buf[1024];
    int n = LoadStringW(inst, id, buf, 1024);
    return n > 0 ? std::wstring(buf, (size_t)n) : std::wstring();
}

// Fills a caller's TOOLINFO as far as its version reaches; text into its buffer when it has one.
void FillInfo(const Tool& t, TTTOOLINFOW* ti) {
    int v = Version(ti);
    if (!v) return;
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = t.hinst;
    // Callback markers and resource ids travel in the pointer itself. Plain text needs a real
    // buffer from the caller; without one lpszText is left as it was. The buffer's size is not
    // known here, hence the limit of kTextChars.
    if (t.callback)
        ti->lpszText = LPSTR_TEXTCALLBACKW;
    else if (t.resId)
        ti->lpszText = MAKEINTRESOURCEW(t.resId);
    else if (ti->lpszText && !IS_INTRESOURCE(ti->lpszText) && !IsCallback(ti->lpszText))
        CopyChars(ti->lpszText, kTextChars, t.text);
    // A version 1 record ends before lParam, so writing the field there would go past the caller's
    // structure.
    if (v >= 2) ti->lParam = t.lParam;
}

// ---------------------------------------------------------------- text, fonts, sizes
// WM_NOTIFY to the window that owns tool `t` (not to the tip's parent).
tavctl::Sent NotifyTool(HWND tip, const Tool& t, NMHDR* hdr, UINT code) {
    // The header is filled here for every notification. The send lets the owner run code, so after
    // it an index or reference into the tools list may be stale, and the tip itself may be gone.
    hdr->hwndFrom = tip;
    hdr->idFrom = t.id;
    hdr->code = code;
    if (!IsWindow(t.hwnd)) return {};
    return tavctl::SendFor(tip, t.hwnd, WM_NOTIFY, (WPARAM)t.id, (LPARAM)hdr);
}

// Without TTS_NOPREFIX a tab ends the text (menu strings carry their accelerator after one).
std::wstring Shown(HWND tip, std::wstring s) {
    // For example "Open\tCtrl+O" shows as "Open", while a tip with TTS_NOPREFIX keeps the whole
    // string.
    if (!(GetWindowLongW(tip, GWL_STYLE) & TTS_NOPREFIX)) {
        size_t tab = s.find(L'\t');
        if (tab != std::wstring::npos) s.resize(tab);
    }
    return s;
}

// The text of tool i; a callback asks the tool's window (TTN_GETDISPINFO),
// which may destroy the tip.
tavctl::Asked<std::wstring> TextOf(HWND tip, TipState& st, int i) {
    // This reference must not be used after NotifyTool below, since the owner may add or delete
    // tools and so move the list's elements.
    Tool& t = st.tools[(size_t)i];
    if (!t.callback) return {t.resId ? LoadText(t.hinst, t.resId) : t.text, true};
    NMTTDISPINFOW di{};
    // The owner can answer in three ways: write into szText, point lpszText at its own string, or
    // give a module with a resource id.
    di.lpszText = di.szText;
    di.uFlags = t.flags;
    di.lParam = t.lParam;
    // Window and id are copied before the owner is asked, as they are what finds the tool again
    // afterwards.
    UINT_PTR id = t.id;
    HWND owner = t.hwnd;
    if (!NotifyTool(tip, t, &di.hdr, TTN_GETDISPINFOW).alive) return {std::wstring(), false};
    // An owner that fills all 80 characters leaves no terminator, and the copy below would then
    // read past the buffer.
    di.szText[79] = 0;
    std::wstring s;
    // A resource id is looked at first, because it is a small number in a pointer and must not be
    // read as a string.
    if (di.hinst && IS_INTRESOURCE(di.lpszText) && di.lpszText)
        s = LoadText(di.hinst, (UINT)(ULONG_PTR)di.lpszText);
    else if (di.lpszText && !IS_INTRESOURCE(di.lpszText) && !IsCallback(di.lpszText))
        s = di.lpszText;
    // The owner may have deleted tools meanwhile: the tool is found again.
    if (di.uFlags & TTF_DI_SETITEM) {
        for (Tool& u : st.tools)
            if (u.hwnd == owner && u.id == id) {
                // With TTF_DI_SETITEM the answer is kept: the tool turns into one with plain text
                // and its owner is not asked again.
                u.callback = false;
                u.resId = 0;
                u.text = s;
            }
    }
    return {s, true};
}

// A font given by the program wins. Otherwise the system's status font is created once and kept in
// ownFont, so setting a null font falls back to it.
HFONT FontOf(TipState& st) {
    if (st.font) return st.font;
    if (!st.ownFont) {
        NONCLIENTMETRICSW ncm{};
        ncm.cbSize = sizeof ncm;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        st.ownFont = CreateFontIndirectW(&ncm.lfStatusFont);
    }
    return st.ownFont;
}

HFONT BoldOf(TipState& st) { return tavctl::CachedBoldFont(FontOf(st), st.boldFont, st.boldFrom); }

bool Balloon(HWND tip) { return (GetWindowLongW(tip, GWL_STYLE) & TTS_BALLOON) != 0; }
int Border(HWND tip) { return (GetWindowLongW(tip, GWL_STYLE) & WS_BORDER) ? 1 : 0; }

// Measuring and painting both take their flags from here, so the window fits what is drawn.
// Without TTS_NOPREFIX an ampersand is neither drawn nor turned into an underline: "&Open" shows
// as "Open".
UINT TextFlags(HWND tip, const TipState& st) {
    UINT f = (GetWindowLongW(tip, GWL_STYLE) & TTS_NOPREFIX) ? DT_NOPREFIX : DT_HIDEPREFIX;
    return f | (st.maxWidth > 0 ? (DT_WORDBREAK | DT_EXPANDTABS) : DT_SINGLELINE);
}

// A value above TTI_ERROR_LARGE is an icon handle; like the small built-in icons it is given 16
// pixels, and only the large built-in ones take 32.
int IconSize(UINT_PTR icon) {
    if (icon == TTI_NONE) return 0;
    return (icon >= TTI_INFO_LARGE && icon <= TTI_ERROR_LARGE) ? 32 : 16;
}

// Size of the text block (title with its icon above the text).
SIZE TextBlock(HWND tip, TipState& st, const std::wstring& text, int* titleHeight) {
    // Measures with the same fonts and flags that PaintTip draws with. Text and title are measured
    // separately; the block is as wide as the wider one and as high as both together.
    HDC dc = GetDC(tip);
    HGDIOBJ old = SelectObject(dc, FontOf(st));
    // The width only matters for wrapped text, where it is the limit to break at; a single line is
    // measured from 0 and widens the rectangle itself.
    RECT r{0, 0, st.maxWidth > 0 ? st.maxWidth : 0, 0};
    SIZE sz{0, 0};
    if (!text.empty()) {
        DrawTextW(dc, text.c_str(), (int)text.size(), &r, TextFlags(tip, st) | DT_CALCRECT);
        sz.cx = r.right - r.left;
        sz.cy = r.bottom - r.top;
    }
    int th = 0;
    if (!st.title.empty()) {
        SelectObject(dc, BoldOf(st));
        RECT t{0, 0, 0, 0};
        // The title is measured on one line and shows its ampersands. It ignores maxWidth, so a
        // long title can make the tip wider than the wrapping width.
        DrawTextW(dc, st.title.c_str(), (int)st.title.size(), &t, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        int ic = IconSize(st.titleIcon);
        int tw = (t.right - t.left) + (ic ? ic + 4 : 0);
        // The extra 4 is the gap between title and text. A title 16 high beside a 32 pixel icon
        // gives 36; PaintTip moves the text down by the same amount.
        th = std::max((int)(t.bottom - t.top), ic) + 4;
        sz.cx = std::max(sz.cx, tw);
        sz.cy += th;
    }
    // The old font goes back before the device context is released, so none of the tip's fonts
    // stays selected in it.
    SelectObject(dc, old);
    ReleaseDC(tip, dc);
    if (titleHeight) *titleHeight = th;
    return sz;
}

// Distance from the text block to the window edges.
RECT Frame(HWND tip, const TipState& st) {
    // Without margins a plain tip with a border gets 2 + 1 = 3 on each side and a balloon 8. The
    // stem is not part of this; callers add it themselves.
    int p = Balloon(tip) ? kBalloonPad : kPad + Border(tip);
    RECT f{p + st.margin.left, p + st.margin.top, p + st.margin.right, p + st.margin.bottom};
    return f;
}

SIZE WindowSize(HWND tip, TipState& st, const std::wstring& text) {
    SIZE b = TextBlock(tip, st, text, nullptr);
    RECT f = Frame(tip, st);
    SIZE s{b.cx + f.left + f.right, b.cy + f.top + f.bottom};
    // A text block of 100 by 16 gives 106 by 22 for a plain tip with a border, and 116 by 46 for a
    // balloon (16 + 8 + 8 + 14).
    if (Balloon(tip)) s.cy += kStem;
    return s;
}

RECT WorkArea() {
    // The full primary screen is the starting value, so a failing query still leaves a usable
    // rectangle.
    RECT wa{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    return wa;
}

// The region of a balloon of the given size: a rounded body and a stem at kStemX.
HRGN BalloonRegion(int cx, int cy, bool stemBelow) {
    // The caller owns the returned region: it either deletes it or hands it to SetWindowRgn, which
    // takes it over.
    HRGN body, stem;
    if (stemBelow) {
        body = CreateRoundRectRgn(0, 0, cx + 1, cy - kStem + 1, 16, 16);
        // The stem starts a little inside the body so that the two join without a gap. With cy 46
        // the body ends at 32 and the stem runs from 31 down to its tip at 46.
        POINT pts[3] = {{kStemX, cy - kStem - 1}, {kStemX, cy}, {kStemX + kStem, cy - kStem - 1}};
        stem = CreatePolygonRgn(pts, 3, WINDING);
    } else {
        body = CreateRoundRectRgn(0, kStem, cx + 1, cy + 1, 16, 16);
        POINT pts[3] = {{kStemX, kStem + 1}, {kStemX, 0}, {kStemX + kStem, kStem + 1}};
        stem = CreatePolygonRgn(pts, 3, WINDING);
    }
    CombineRgn(body, body, stem, RGN_OR);
    DeleteObject(stem);
    return body;
}

// ---------------------------------------------------------------- showing and hiding
UINT Dbl() { return GetDoubleClickTime(); }
// With a double-click time of 500 ms the defaults are 500 ms to the first tip, 5000 ms until it is
// hidden and 100 ms for the move to a neighboring tool.
int InitialDelay(const TipState& st) { return st.initial >= 0 ? st.initial : (int)Dbl(); }
int AutopopDelay(const TipState& st) { return st.autopop >= 0 ? st.autopop : (int)Dbl() * 10; }
int ReshowDelay(const TipState& st) { return st.reshow >= 0 ? st.reshow : (int)Dbl() / 5; }

// Where a tip of size sz goes for tool i: the window's top-left corner.
POINT Placement(HWND tip, TipState& st, int i, SIZE sz) {
    // The reference point comes from the program for a tracked tip, from the bottom center of the
    // tool with TTF_CENTERTIP, and from the cursor otherwise. The tip is then kept inside the work
    // area, except for a tracked tip with TTF_ABSOLUTE.
    const Tool& t = st.tools[(size_t)i];
    const bool balloon = Balloon(tip);
    POINT at;  // the point the tip (or the balloon's stem) refers to
    bool exact = false;
    if (st.tracking && st.trackTool == i) {
        at = st.trackPos;
        exact = (t.flags & TTF_ABSOLUTE) != 0;
    } else if (t.flags & TTF_CENTERTIP) {
        RECT r = t.rect;
        // A tool that is a whole window has no rectangle of its own to go by, so its present
        // client area is used.
        if (t.flags & TTF_IDISHWND) GetClientRect((HWND)t.id, &r);
        HWND w = WatchedWindow(t);
        POINT c{(r.left + r.right) / 2, r.bottom};
        ClientToScreen(w, &c);
        at = c;
        // A plain tip is centered under the point by half its width; a balloon is not, since its
        // stem is what points there.
        if (!balloon) at.x -= sz.cx / 2;
    } else {
        GetCursorPos(&at);
        at.y += balloon ? kCursorDrop / 2 : kCursorDrop;
    }
    // Decided anew on each call, so an earlier flip above the point does not stick once there is
    // room below.
    st.stemBelow = false;
    POINT p = at;
    // The stem's tip lies kStemX from the left edge, so this shift puts the tip of the stem on the
    // point.
    if (balloon) p.x -= kStemX;
    if (exact) return p;
    RECT wa = WorkArea();
    if (p.y + sz.cy > wa.bottom) {
        if (balloon) {
            st.stemBelow = true;
            // Takes back the drop added above. With the cursor at 1010 the point is 1020, and a
            // balloon 46 high goes to 1020 - 46 - 10 = 964, so its stem ends at the cursor.
            p.y = at.y - sz.cy - (st.tracking ? 0 : kCursorDrop / 2);
        } else {
            // Goes above the cursor instead. With the cursor at 1000, the point at 1020 and a work
            // area ending at 1040, a tip 22 high would end at 1042, so it moves to 1020 - 22 - 20
            // - 2 = 976 and ends 2 pixels above the cursor.
            p.y = at.y - sz.cy - kCursorDrop - 2;
        }
    }
    if (p.x + sz.cx > wa.right) p.x = wa.right - sz.cx;
    // The left and top edges are corrected last, so a tip larger than the work area keeps its
    // beginning visible.
    if (p.x < wa.left) p.x = wa.left;
    if (p.y < wa.top) p.y = wa.top;
    return p;
}

// Hides the tip; the tool's window hears TTN_POP. The tool windows may
// destroy the tip in answer to anything they hear: false when one did.
[[nodiscard]] bool Pop(HWND tip, TipState& st) {
    // The timer goes even when nothing shows, so a late autopop cannot hit the next tip.
    KillTimer(tip, kTimerAutopop);
    if (st.shown < 0) return true;
    int i = st.shown;
    // Cleared before the owner is told, so if the owner pops the tip again from its handler, that
    // call ends early and sends no second TTN_POP.
    st.shown = -1;
    SetWindowPos(tip, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (i >= (int)st.tools.size()) return true;
    NMHDR nm{};
    return NotifyTool(tip, st.tools[(size_t)i], &nm, TTN_POP).alive;
}

// The window's text follows the tip's (an owner that draws the tip reads it).
void SetTipText(HWND tip, TipState& st, const std::wstring& text) {
    // PaintTip draws this copy. The window text goes straight to DefWindowProcW without passing
    // through this control's own window procedure.
    st.text = text;
    DefWindowProcW(tip, WM_SETTEXT, 0, (LPARAM)text.c_str());
}

// Shows tool i's tip at its place; the owner may place it itself when it
// hears TTN_SHOW. False when the tip is gone.
[[nodiscard]] bool PlaceAndShow(HWND tip, TipState& st, int i, const std::wstring& text) {
    SetTipText(tip, st, text);
    SIZE sz = WindowSize(tip, st, text);
    POINT p = Placement(tip, st, i, sz);
    // Size and place are set before TTN_SHOW, so the owner can read the proposed rectangle and
    // change it.
    SetWindowPos(tip, HWND_TOPMOST, p.x, p.y, sz.cx, sz.cy, SWP_NOACTIVATE);
    NMHDR nm{};
    // Remembered to check after the notification that index i still means the same tool.
    const UINT_PTR id = st.tools[(size_t)i].id;
    const HWND owner = st.tools[(size_t)i].hwnd;
    tavctl::Sent asked = NotifyTool(tip, st.tools[(size_t)i], &nm, TTN_SHOW);
    if (!asked.alive) return false;
    // A nonzero answer to TTN_SHOW means that the owner has placed the window, and its position is
    // then left alone.
    const bool placed = asked.result != 0;
    // The owner changed the list and i may now be another tool. Nothing is shown, yet the tip is
    // alive, hence true.
    if (i >= (int)st.tools.size() || st.tools[(size_t)i].id != id || st.tools[(size_t)i].hwnd != owner) return true;
    RECT wr;
    GetWindowRect(tip, &wr);
    SIZE now{wr.right - wr.left, wr.bottom - wr.top};
    if (!placed) {
        // The owner may have sized the window: place it by the size it has now.
        p = Placement(tip, st, i, now);
        SetWindowPos(tip, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The region is built from the size the window has now, which the owner may have changed. The
    // system owns it after this call; null takes a balloon's old shape off a plain tip.
    SetWindowRgn(tip, Balloon(tip) ? BalloonRegion(now.cx, now.cy, st.stemBelow) : nullptr, FALSE);
    // Set before the window appears, because painting uses it to find the tool to notify.
    st.shown = i;
    SetWindowPos(tip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tip, nullptr, TRUE);
    UpdateWindow(tip);  // custom drawing asks the tool's window
    // The paint just forced sends NM_CUSTOMDRAW, and its receiver may have destroyed the tip.
    return IsWindow(tip) != FALSE;
}

// Shows tool i's tip (none for an empty text); false when the tip is gone.
[[nodiscard]] bool Show(HWND tip, TipState& st, int i) {
    // True only says that the tip window still exists, not that a tip shows; an index out of range
    // counts as nothing to do.
    if (i < 0 || i >= (int)st.tools.size()) return true;
    tavctl::Asked<std::wstring> asked = TextOf(tip, st, i);
    if (!asked.alive) return false;
    const std::wstring text = Shown(tip, asked.value);
    if (i >= (int)st.tools.size() || text.empty()) return true;  // nothing to say: no tip
    if (st.shown >= 0 && st.shown != i && !Pop(tip, st)) return false;
    // Popping the other tip notified an owner, which may have shortened the list.
    if (i >= (int)st.tools.size()) return true;
    if (!PlaceAndShow(tip, st, i, text)) return false;
    // The timer starts only if the tip really came up. A tracked tip gets none, as it stays until
    // the program turns it off.
    if (st.shown == i && !(st.tracking && st.trackTool == i))
        SetTimer(tip, kTimerAutopop, (UINT)std::max(1, AutopopDelay(st)), nullptr);
    return true;
}

// Resizes the showing tip to its present text; false when the tip is gone.
[[nodiscard]] bool Refresh(HWND tip, TipState& st) {
    // Unlike Show this keeps the top-left corner, sends no TTN_SHOW and leaves the autopop timer
    // as it runs.
    if (st.shown < 0) return true;
    int i = st.shown;
    tavctl::Asked<std::wstring> asked = TextOf(tip, st, i);
    if (!asked.alive) return false;
    // While being asked for the text the owner may have hidden this tip or brought up another one.
    if (st.shown != i) return true;
    const std::wstring text = Shown(tip, asked.value);
    if (text.empty()) return Pop(tip, st);
    SetTipText(tip, st, text);
    SIZE sz = WindowSize(tip, st, text);
    SetWindowPos(tip, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window region does not follow a size change, so a balloon needs a new one on the same
    // stem side.
    if (Balloon(tip)) SetWindowRgn(tip, BalloonRegion(sz.cx, sz.cy, st.stemBelow), FALSE);
    InvalidateRect(tip, nullptr, TRUE);
    return true;
}

// ---------------------------------------------------------------- the mouse
int HitTool(const TipState& st, HWND w, POINT client) {
    // The first match in list order wins where tools overlap. PtInRect leaves out the right and
    // bottom edges, so a rectangle from 0 to 20 holds 19 but not 20.
    for (size_t i = 0; i < st.tools.size(); ++i) {
        const Tool& t = st.tools[i];
        // Tracked tools are shown by TTM_TRACKACTIVATE and do not react to the mouse.
        if (t.flags & TTF_TRACK) continue;
        if (t.flags & TTF_IDISHWND) {
            if ((HWND)t.id == w) return (int)i;
        } else if (t.hwnd == w && PtInRect(&t.rect, client)) {
            return (int)i;
        }
    }
    return -1;
}

bool OwnerActive(HWND tip, HWND w) {
    if (GetWindowLongW(tip, GWL_STYLE) & TTS_ALWAYSTIP) return true;
    // Only windows of the calling thread's input queue are reported, so this is null while another
    // program is active.
    HWND active = GetActiveWindow();
    if (!active) return false;
    HWND root = GetAncestor(w, GA_ROOTOWNER);
    // Sharing a root owner is enough: tools in a main window still work while a dialog owned by it
    // is active.
    return active == root || GetAncestor(active, GA_ROOTOWNER) == root;
}

// The mouse left the tools; false when the tip is gone.
[[nodiscard]] bool Leave(HWND tip, TipState& st) {
    KillTimer(tip, kTimerInitial);
    KillTimer(tip, kTimerLeave);
    if (st.shown >= 0) {
        if (!Pop(tip, st)) return false;
        // Recorded only when a tip was showing; the next tool entered within the reshow delay then
        // gets its tip at once.
        st.leftAt = TavClockNow();
    }
    st.cur = -1;
    // Leaving is what ends the silence after a click or a timeout.
    st.suppressed = -1;
    return true;
}

void Mouse(HWND tip, TipState& st, HWND w, UINT msg, POINT screen) {
    // Decides what a mouse message of window w means for the tip. Tracking switches all of this
    // off, since the program then controls what shows.
    if (!st.active || st.tracking || !IsWindow(w)) return;
    POINT client = screen;
    ScreenToClient(w, &client);
    int hit = HitTool(st, w, client);
    const bool moved = !st.hasLast || st.lastWnd != w || screen.x != st.lastPt.x || screen.y != st.lastPt.y;
    st.hasLast = true;
    st.lastWnd = w;
    st.lastPt = screen;
    // Whatever is not a move is a button message here, because OnRelayEvent lets only mouse
    // messages through.
    if (!IsMoveMessage(msg)) {
        // A click ends the tip; the tool stays quiet until the mouse leaves it.
        KillTimer(tip, kTimerInitial);
        if (!Pop(tip, st)) return;
        st.cur = hit;
        st.suppressed = hit;
        // Forgetting the time makes the next tool wait its full initial delay after a click.
        st.leftAt = 0;
        return;
    }
    // From here on a tool of an inactive window counts as no tool, so a tip already showing is
    // taken down.
    if (hit >= 0 && !OwnerActive(tip, w)) hit = -1;
    if (hit < 0) {
        if (st.cur >= 0 || st.shown >= 0) (void)Leave(tip, st);
        return;
    }
    // Entering a different tool lifts the silence of the earlier one. As hit is not negative here,
    // the test below cannot match the cleared value.
    if (hit != st.suppressed) st.suppressed = -1;
    if (hit == st.suppressed) {
        st.cur = hit;
        // The poll has to run for a silenced tool too, or moving to a window that relays nothing
        // would leave it silent.
        SetTimer(tip, kTimerLeave, kLeavePoll, nullptr);
        return;
    }
    if (hit == st.cur) {
        // Each real movement restarts the delay, so the tip comes once the mouse rests. Windows
        // also sends move messages without movement; those must not put the tip off.
        if (st.shown < 0 && moved) SetTimer(tip, kTimerInitial, (UINT)std::max(1, InitialDelay(st)), nullptr);
        return;
    }
    // Into another tool: at once while a tip shows or was left a moment ago.
    const bool quick =
        st.shown >= 0 || (st.leftAt && TavClockNow() - st.leftAt <= (ULONGLONG)std::max(0, ReshowDelay(st)));
    // The choice above has to come before this call, because Pop clears shown. With a reshow delay
    // of 100 ms, a tip left 80 ms ago still counts and one left 150 ms ago does not.
    if (!Pop(tip, st)) return;
    st.cur = hit;
    st.leftAt = 0;
    SetTimer(tip, kTimerLeave, kLeavePoll, nullptr);
    if (quick) {
        KillTimer(tip, kTimerInitial);
        (void)Show(tip, st, hit);
    } else {
        SetTimer(tip, kTimerInitial, (UINT)std::max(1, InitialDelay(st)), nullptr);
    }
}

// The mouse left the tools without a message telling so (it moved to a window nobody relays).
void CheckLeave(HWND tip, TipState& st) {
    // The poll ends itself here, so code that resets cur or starts tracking need not stop the
    // timer.
    if (st.cur < 0 || st.tracking) {
        KillTimer(tip, kTimerLeave);
        return;
    }
    POINT p;
    GetCursorPos(&p);
    HWND w = WindowFromPoint(p);
    // A cursor over the tip itself does not count as having left the tool.
    if (w == tip) return;
    POINT c = p;
    if (w) ScreenToClient(w, &c);
    // Another tool under the cursor counts as leaving too; the time recorded by Leave then lets
    // the next move show that tool's tip quickly.
    if (!w || HitTool(st, w, c) != st.cur) (void)Leave(tip, st);
}

// ---------------------------------------------------------------- painting
void DrawTitleIcon(HDC dc, UINT_PTR icon, int x, int y) {
    int s = IconSize(icon);
    if (!s) return;
    // Not one of the built-in numbers, so the value is the handle of an icon supplied by the
    // program.
    if (icon > TTI_ERROR_LARGE) {
        DrawIconEx(dc, x, y, (HICON)icon, 16, 16, 0, nullptr, DI_NORMAL);
        return;
    }
    // The large kinds follow the small ones in the same order, so subtracting 3 maps 4, 5 and 6 to
    // 1, 2 and 3.
    UINT kind = icon > TTI_ERROR ? (UINT)icon - 3 : (UINT)icon;
    HPEN pen = CreatePen(PS_SOLID, 1, kind == TTI_WARNING ? RGB(160, 120, 0) : RGB(60, 60, 60));
    COLORREF fill = kind == TTI_INFO ? RGB(30, 90, 200) : kind == TTI_WARNING ? RGB(250, 200, 0) : RGB(210, 30, 30);
    HBRUSH br = CreateSolidBrush(fill);
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, br);
    if (kind == TTI_WARNING) {
        POINT tri[3] = {{x + s / 2, y}, {x + s - 1, y + s - 1}, {x, y + s - 1}};
        Polygon(dc, tri, 3);
    } else {
        Ellipse(dc, x, y, x + s, y + s);
    }
    COLORREF mark = kind == TTI_WARNING ? RGB(0, 0, 0) : RGB(255, 255, 255);
    // Thickness of the mark: 2 pixels in a 16 pixel icon and 4 in a 32 pixel one.
    int u = s / 8;
    RECT a, b;
    if (kind == TTI_ERROR) {
        HPEN xp = CreatePen(PS_SOLID, std::max(1, u), mark);
        SelectObject(dc, xp);
        MoveToEx(dc, x + s / 4 + 1, y + s / 4 + 1, nullptr);
        LineTo(dc, x + s * 3 / 4 - 1, y + s * 3 / 4 - 1);
        MoveToEx(dc, x + s * 3 / 4 - 1, y + s / 4 + 1, nullptr);
        LineTo(dc, x + s / 4 + 1, y + s * 3 / 4 - 1);
        // A pen must not be deleted while it is selected, so the outline pen goes back in first.
        SelectObject(dc, pen);
        DeleteObject(xp);
    } else {
        int cx = x + s / 2 - std::max(1, u) / 2;
        if (kind == TTI_INFO) {
            // The letter i as two bars: in a 16 pixel icon the dot covers rows 3 to 5 and the stem
            // rows 6 to 12, end excluded.
            a = RECT{cx, y + s / 5, cx + std::max(1, u), y + s / 5 + std::max(1, u)};
            b = RECT{cx, y + s * 2 / 5, cx + std::max(1, u), y + s * 4 / 5};
        } else {
            // An exclamation mark: in a 16 pixel icon the bar covers rows 4 to 10 and the dot rows
            // 12 to 14, end excluded.
            a = RECT{cx, y + s * 3 / 10, cx + std::max(1, u), y + s * 3 / 4 - u};
            b = RECT{cx, y + s * 3 / 4, cx + std::max(1, u), y + s * 3 / 4 + std::max(1, u)};
        }
        HBRUSH m = CreateSolidBrush(mark);
        FillRect(dc, &a, m);
        FillRect(dc, &b, m);
        DeleteObject(m);
    }
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(br);
}

// CLR_INVALID stands for the system's tooltip color, read at each use, so a changed color scheme
// shows at the next paint.
COLORREF BkColor(const TipState& st) { return st.bk != CLR_INVALID ? st.bk : GetSysColor(COLOR_INFOBK); }
COLORREF FgColor(const TipState& st) { return st.fg != CLR_INVALID ? st.fg : GetSysColor(COLOR_INFOTEXT); }

void PaintTip(HWND tip, HDC dc) {
    TipState* st = FindTip(tip);
    if (!st) return;
    RECT rc;
    GetClientRect(tip, &rc);
    const bool balloon = Balloon(tip);
    HBRUSH bk = CreateSolidBrush(BkColor(*st));
    FillRect(dc, &rc, bk);
    DeleteObject(bk);
    RECT body = rc;
    if (balloon) {
        if (st->stemBelow)
            body.bottom -= kStem;
        else
            body.top += kStem;
        // The same shape as the window region, so the one-pixel frame runs along the visible edge.
        // FrameRgn does not take the region over, hence the deletion below.
        HRGN outline = BalloonRegion(rc.right, rc.bottom, st->stemBelow);
        HBRUSH frame = CreateSolidBrush(FgColor(*st));
        FrameRgn(dc, outline, frame, 1, 1);
        DeleteObject(frame);
        DeleteObject(outline);
    }
    // Null when no tip shows, as can happen with WM_PRINTCLIENT; the content is then drawn without
    // asking an owner.
    const Tool* tool = st->shown >= 0 && st->shown < (int)st->tools.size() ? &st->tools[(size_t)st->shown] : nullptr;
    RECT f = Frame(tip, *st);
    const int border = balloon ? 0 : Border(tip);  // the frame counts the border the non-client part draws
    // Example: a plain tip has a frame of 3 with 1 of it in the border outside the client area, so
    // its text starts at 2.
    RECT text{body.left + f.left - border, body.top + f.top - border, body.right - f.right + border,
              body.bottom - f.bottom + border};

    NMTTCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = text;
    cd.uDrawFlags = TextFlags(tip, *st);
    Tool copy;
    // Notifications get a copy, because the owner may change the tools list while it handles the
    // first one and the pointer would then be stale.
    if (tool) copy = *tool;
    LRESULT want = CDRF_DODEFAULT;
    if (tool) {
        tavctl::Sent asked = NotifyTool(tip, copy, &cd.nmcd.hdr, NM_CUSTOMDRAW);
        // The state went with the tip, so nothing may be read through st any more.
        if (!asked.alive) return;
        want = asked.result;
    }
    // With CDRF_SKIPDEFAULT the owner has drawn title and text itself; background and balloon
    // outline are already in place.
    if (!(want & CDRF_SKIPDEFAULT)) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, FgColor(*st));
        if (!st->title.empty()) {
            int ic = IconSize(st->titleIcon);
            HGDIOBJ old = SelectObject(dc, BoldOf(*st));
            RECT t{text.left + (ic ? ic + 4 : 0), text.top, text.right, text.bottom};
            RECT calc = t;
            DrawTextW(dc, st->title.c_str(), (int)st->title.size(), &calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
            // Title and icon are centered on the taller of the two. With a title 16 high and a 32
            // pixel icon, th is 32, the icon starts at the top and the title 8 lower.
            int th = std::max((int)(calc.bottom - calc.top), ic);
            DrawTitleIcon(dc, st->titleIcon, text.left, text.top + (th - ic) / 2);
            t.top += (th - (calc.bottom - calc.top)) / 2;
            DrawTextW(dc, st->title.c_str(), (int)st->title.size(), &t, DT_SINGLELINE | DT_NOPREFIX);
            SelectObject(dc, old);
            text.top += th + 4;
        }
        HGDIOBJ old = SelectObject(dc, FontOf(*st));
        // The flags are taken from the structure the owner was given, so changes it made to
        // uDrawFlags take effect.
        DrawTextW(dc, st->text.c_str(), (int)st->text.size(), &text, cd.uDrawFlags);
        SelectObject(dc, old);
    }
    if ((want & CDRF_NOTIFYPOSTPAINT) && tool) {
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        (void)NotifyTool(tip, copy, &cd.nmcd.hdr, NM_CUSTOMDRAW);
    }
}

// ---------------------------------------------------------------- messages
// Tool i goes (its tip with it); false when the tip is gone.
[[nodiscard]] bool RemoveTool(HWND tip, TipState& st, int i) {
    // The tip is hidden while the tool is still in the list, so that its owner can be told with
    // TTN_POP.
    if (st.shown == i && !Pop(tip, st)) return false;
    if (i >= (int)st.tools.size()) return true;  // the owner deleted tools meanwhile
    if (st.cur == i) {
        KillTimer(tip, kTimerInitial);
        st.cur = -1;
    }
    if (st.trackTool == i) {
        st.tracking = false;
        st.trackTool = -1;
    }
    // Kept for its flags and window handles, which are needed after the entry is gone.
    Tool gone = st.tools[(size_t)i];
    st.tools.erase(st.tools.begin() + i);
    // Keeps the stored positions on their tools. When tool 2 goes, 3 becomes 2, 2 becomes -1 and 1
    // stays.
    auto shift = [i](int& k) {
        if (k > i) --k;
        else if (k == i) k = -1;
    };
    shift(st.shown);
    shift(st.cur);
    shift(st.suppressed);
    shift(st.trackTool);
    // Has to follow the erase, since Unwatch keeps the link for as long as a tool in the list asks
    // for it.
    if (gone.flags & TTF_SUBCLASS) Unwatch(tip, st, WatchedWindow(gone));
    return true;
}

LRESULT SetDelay(TipState& st, WPARAM kind, LPARAM l) {
    // Only the low word counts, read as a signed number: the longest delay is 32767 ms, and a
    // negative one brings back the default.
    const int ms = (int)(short)LOWORD(l);
    switch (kind) {
    case TTDT_AUTOMATIC:
        if (ms < 0) {
            st.initial = st.autopop = st.reshow = -1;
        } else {
            // The same proportions as the defaults: 500 gives 500, 5000 and 100.
            st.initial = ms;
            st.autopop = ms * 10;
            st.reshow = ms / 5;
        }
        break;
    case TTDT_INITIAL: st.initial = ms < 0 ? -1 : ms; break;
    case TTDT_AUTOPOP: st.autopop = ms < 0 ? -1 : ms; break;
    case TTDT_RESHOW: st.reshow = ms < 0 ? -1 : ms; break;
    }
    return 0;
}

// ---------------------------------------------------------------- window messages
// Always a bare popup, whatever the creator passed (without WS_POPUP it
// would get a caption), with a border unless a balloon.
void OnTipNcCreate(HWND h) {
    // Must happen on WM_NCCREATE before the window procedure looks for the state; a window without
    // one gets only default handling.
    TipStates()[h] = TipState{};
    LONG style = GetWindowLongW(h, GWL_STYLE);
    style = (style & ~(WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) |
            WS_POPUP;
    // WS_CAPTION includes the bit of WS_BORDER, so clearing the caption removed the border as well
    // and a plain tip needs it set again.
    if (style & TTS_BALLOON)
        style &= ~WS_BORDER;
    else
        style |= WS_BORDER;
    SetWindowLongW(h, GWL_STYLE, style);
    SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
}

// The tool windows are no longer watched; the fonts go.
void OnTipNcDestroy(HWND h) {
    TipState* found = FindTip(h);
    if (!found) return;
    // The state is taken out of the table first, so messages that arrive during the cleanup find
    // none and get default handling.
    TipState st = std::move(*found);
    TipStates().erase(h);
    std::vector<HWND> watched;
    for (const Tool& t : st.tools)
        if (t.flags & TTF_SUBCLASS) watched.push_back(WatchedWindow(t));
    // With the list empty no tool can keep a link, so each window is let go. A window listed twice
    // does no harm, as the second removal finds nothing.
    st.tools.clear();
    for (HWND wnd : watched) Unwatch(h, st, wnd);
    // The font given by WM_SETFONT is left alone, since it belongs to the program that set it.
    if (st.ownFont) DeleteObject(st.ownFont);
    if (st.boldFont) DeleteObject(st.boldFont);
}

// Balloons draw their own outline; plain tips have a border.
void OnTipStyleChanged(HWND h, int which, const STYLESTRUCT* ss) {
    if (which != GWL_STYLE || !ss || !((ss->styleOld ^ ss->styleNew) & TTS_BALLOON)) return;
    LONG style = GetWindowLongW(h, GWL_STYLE);
    LONG want = (style & TTS_BALLOON) ? (style & ~WS_BORDER) : (style | WS_BORDER);
    // This call brings another WM_STYLECHANGED, but the balloon bit is the same in it, so the
    // nested call ends at the first test.
    if (want != style) SetWindowLongW(h, GWL_STYLE, want);
    if (!(style & TTS_BALLOON)) SetWindowRgn(h, nullptr, TRUE);
}

void OnTipSetFont(HWND h, TipState& st, HFONT font, bool redraw) {
    // Only the handle is kept, so the program must not delete the font while the tip uses it. The
    // window keeps its size until the tip is next shown or refreshed.
    st.font = font;
    if (redraw) InvalidateRect(h, nullptr, TRUE);
}

// The initial delay shows the tip, the autopop one hides it, the poll
// notices the mouse leaving.
void OnTipTimer(HWND h, TipState& st, UINT_PTR id) {
    if (id == kTimerInitial) {
        // Window timers repeat until they are killed, and this one is meant to fire once.
        KillTimer(h, kTimerInitial);
        if (st.cur >= 0 && st.shown < 0 && st.active) (void)Show(h, st, st.cur);
    } else if (id == kTimerAutopop) {
        KillTimer(h, kTimerAutopop);
        // Must be read before Pop clears shown. The tool then stays quiet until the mouse leaves
        // it, and the zero time keeps the next tool from counting as a quick move.
        st.suppressed = st.shown;
        st.leftAt = 0;
        (void)Pop(h, st);
    } else if (id == kTimerLeave) {
        CheckLeave(h, st);
    }
}

// ---------------------------------------------------------------- tools (TTM_ messages)
void OnActivate(HWND h, TipState& st, bool on) {
    // Turning the tip on shows nothing by itself; the next mouse message or TTM call does. Turning
    // it off also ends tracking.
    st.active = on;
    if (on) return;
    KillTimer(h, kTimerInitial);
    KillTimer(h, kTimerLeave);
    if (!Pop(h, st)) return;
    st.cur = -1;
    st.tracking = false;
    st.trackTool = -1;
}

// A tool with the same window and id is replaced.
LRESULT OnAddTool(HWND h, TipState& st, const TTTOOLINFOW* ti) {
    if (!Version(ti)) return FALSE;
    Tool t;
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    SetText(t, ti->hinst, ti->lpszText);
    if (Version(ti) >= 2) t.lParam = ti->lParam;
    int existing = FindTool(st, ti);
    // Removing the old entry may hide its tip and so notify its owner; false means the tip did not
    // survive that. The new entry goes to the end of the list, behind any overlapping tools.
    if (existing >= 0 && !RemoveTool(h, st, existing)) return FALSE;
    st.tools.push_back(t);
    if (t.flags & TTF_SUBCLASS) Watch(h, WatchedWindow(t));
    return TRUE;
}

void OnDelTool(HWND h, TipState& st, const TTTOOLINFOW* ti) {
    int i = FindTool(st, ti);
    if (i >= 0) (void)RemoveTool(h, st, i);
}

void OnNewToolRect(TipState& st, const TTTOOLINFOW* ti) {
    int i = FindTool(st, ti);
    if (i >= 0) st.tools[(size_t)i].rect = ti->rect;
}

LRESULT OnGetToolInfo(const TipState& st, TTTOOLINFOW* ti) {
    int i = FindTool(st, ti);
    if (i < 0) return FALSE;
    FillInfo(st.tools[(size_t)i], ti);
    return TRUE;
}

void OnSetToolInfo(HWND h, TipState& st, const TTTOOLINFOW* ti) {
    int i = FindTool(st, ti);
    if (i < 0) return;
    Tool& t = st.tools[(size_t)i];
    // Flags and id decide which window is watched, so the old one is noted before the flags
    // change.
    HWND before = WatchedWindow(t);
    bool watched = (t.flags & TTF_SUBCLASS) != 0;
    t.flags = ti->uFlags;
    t.rect = ti->rect;
    SetText(t, ti->hinst, ti->lpszText);
    if (Version(ti) >= 2) t.lParam = ti->lParam;
    if (t.flags & TTF_SUBCLASS) Watch(h, WatchedWindow(t));
    // Follows the flag change and the new Watch, so a link that the changed tool or another one
    // still needs is found and kept.
    if (watched) Unwatch(h, st, before);
    if (st.shown == i) (void)Refresh(h, st);
}

void OnUpdateTipText(HWND h, TipState& st, const TTTOOLINFOW* ti) {
    int i = FindTool(st, ti);
    if (i < 0) return;
    SetText(st.tools[(size_t)i], ti->hinst, ti->lpszText);
    if (st.shown == i) (void)Refresh(h, st);
}

// The tool of a window (a whole window, or a rectangle of it holding the point).
LRESULT OnHitTest(const TipState& st, TTHITTESTINFOW* hi) {
    if (!hi) return FALSE;
    // Unlike HitTool this also finds tracked tools.
    for (const Tool& t : st.tools)
        if ((t.flags & TTF_IDISHWND) ? (HWND)t.id == hi->hwnd : (t.hwnd == hi->hwnd && PtInRect(&t.rect, hi->pt))) {
            FillInfo(t, &hi->ti);
            return TRUE;
        }
    return FALSE;
}

// The text into the caller's buffer of `size` characters (unknown: kTextChars).
LRESULT OnGetText(HWND h, TipState& st, size_t size, TTTOOLINFOW* ti) {
    int i = FindTool(st, ti);
    // FindTool copes with a null record, which is why this test may come after it.
    if (!ti || !ti->lpszText || IS_INTRESOURCE(ti->lpszText) || IsCallback(ti->lpszText)) return 0;
    tavctl::Asked<std::wstring> s = i >= 0 ? TextOf(h, st, i) : tavctl::Asked<std::wstring>{};
    // The size includes the terminating zero. The text is the raw one, with any tab part that the
    // tip itself would not show.
    CopyChars(ti->lpszText, size ? size : kTextChars, s.value);
    return 0;
}

LRESULT OnEnumTools(const TipState& st, size_t i, TTTOOLINFOW* ti) {
    if (i >= st.tools.size() || !Version(ti)) return FALSE;
    FillInfo(st.tools[i], ti);
    return TRUE;
}

// The tool showing, tracked or under the mouse.
LRESULT OnGetCurrentTool(const TipState& st, TTTOOLINFOW* ti) {
    // A showing tip comes first, then a tracked tool whose tip does not show, then the tool under
    // the mouse.
    int i = st.shown >= 0 ? st.shown : st.tracking ? st.trackTool : st.cur;
    if (i < 0) return FALSE;
    // Without a record the caller only learns whether there is a current tool.
    if (!ti) return TRUE;
    if (!Version(ti)) return FALSE;
    FillInfo(st.tools[(size_t)i], ti);
    return TRUE;
}

// A mouse message of a tool window; its point goes to the screen.
void OnRelayEvent(HWND h, TipState& st, const MSG* m) {
    if (!m || !IsMouseMessage(m->message) || !IsWindow(m->hwnd)) return;
    POINT screen{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
    // Client mouse messages are numbered from WM_MOUSEMOVE up and carry client coordinates; the
    // non-client ones lie below and already carry screen coordinates.
    if (m->message >= WM_MOUSEMOVE) ClientToScreen(m->hwnd, &screen);
    Mouse(h, st, m->hwnd, m->message, screen);
}

// A tracked tip shows where the program says until it is turned off.
void OnTrackActivate(HWND h, TipState& st, bool on, const TTTOOLINFOW* ti) {
    int i = FindTool(st, ti);
    if (on) {
        if (i < 0 || !st.active) return;
        // A tip still waiting for its delay must not come up in the middle of tracking.
        KillTimer(h, kTimerInitial);
        if (!Pop(h, st)) return;
        st.tracking = true;
        st.trackTool = i;
        (void)Show(h, st, i);
    } else if (st.tracking && (i < 0 || i == st.trackTool)) {
        if (!Pop(h, st)) return;
        st.tracking = false;
        st.trackTool = -1;
    }
}

void OnTrackPosition(HWND h, TipState& st, POINT at) {
    // Kept even while nothing is tracked, so a program can set the place first and turn tracking
    // on afterwards.
    st.trackPos = at;
    if (!st.tracking || st.shown != st.trackTool || st.shown < 0) return;
    RECT wr;
    GetWindowRect(h, &wr);
    SIZE sz{wr.right - wr.left, wr.bottom - wr.top};
    POINT p = Placement(h, st, st.shown, sz);
    SetWindowPos(h, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void OnPop(HWND h, TipState& st) {
    KillTimer(h, kTimerInitial);
    // Keeps the mouse from bringing the same tip back until it has left the tool. A tracked tip is
    // not silenced, as the mouse did not bring it up.
    if (st.shown >= 0 && !st.tracking) st.suppressed = st.shown;
    (void)Pop(h, st);
}

// Shows the tip of the tool under the mouse at once.
void OnPopup(HWND h, TipState& st) {
    if (!st.active) return;
    int i = st.cur;
    // No mouse message has named a tool yet, so the one under the cursor is looked up directly.
    if (i < 0) {
        POINT p;
        GetCursorPos(&p);
        if (HWND wnd = WindowFromPoint(p)) {
            ScreenToClient(wnd, &p);
            i = HitTool(st, wnd, p);
        }
    }
    if (i < 0) return;
    KillTimer(h, kTimerInitial);
    // Making it the current tool lets the poll started below notice when the mouse leaves it.
    st.cur = i;
    st.suppressed = -1;
    SetTimer(h, kTimerLeave, kLeavePoll, nullptr);
    (void)Show(h, st, i);
}

// ---------------------------------------------------------------- looks (TTM_ messages)
LRESULT GetDelay(const TipState& st, WPARAM kind) {
    switch (kind) {
    case TTDT_RESHOW: return ReshowDelay(st);
    case TTDT_AUTOPOP: return AutopopDelay(st);
    case TTDT_INITIAL:
    case TTDT_AUTOMATIC: return InitialDelay(st);
    }
    return 0;
}

LRESULT OnSetMaxTipWidth(TipState& st, int width) {
    int old = st.maxWidth;
    st.maxWidth = width;
    return old;
}

LRESULT OnSetMargin(TipState& st, const RECT* margin) {
    if (margin) st.margin = *margin;
    return 0;
}

LRESULT OnGetMargin(const TipState& st, RECT* out) {
    if (out) *out = st.margin;
    return 0;
}

// The slot is the background or text color in the tip's state; setting CLR_INVALID goes back to
// the system color.
LRESULT OnSetColor(HWND h, COLORREF& slot, COLORREF color) {
    slot = color;
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT OnSetTitle(HWND h, TipState& st, UINT_PTR icon, LPCWSTR title) {
    st.title = (title && !IS_INTRESOURCE(title)) ? std::wstring(title) : std::wstring();
    // An icon is shown only beside a title, so without one it is dropped as well.
    st.titleIcon = st.title.empty() ? TTI_NONE : icon;
    (void)Refresh(h, st);
    return TRUE;
}

LRESULT OnGetTitle(const TipState& st, TTGETTITLE* gt) {
    if (!gt) return 0;
    gt->uTitleBitmap = (UINT)st.titleIcon;
    if (gt->pszTitle && gt->cch) CopyChars(gt->pszTitle, gt->cch, st.title);
    return 0;
}

// The size a tool's tip would have: width in the low word, height in the high.
LRESULT OnGetBubbleSize(HWND h, TipState& st, const TTTOOLINFOW* ti) {
    int i = FindTool(st, ti);
    if (i < 0) return 0;
    // Nothing is shown for this, but a callback tool's owner is asked for the text and may destroy
    // the tip while answering.
    tavctl::Asked<std::wstring> text = TextOf(h, st, i);
    if (!text.alive) return 0;
    SIZE sz = WindowSize(h, st, Shown(h, text.value));
    return MAKELONG(sz.cx, sz.cy);
}

// Between a text rectangle (larger: FALSE) and the window rectangle that holds it.
LRESULT OnAdjustRect(HWND h, const TipState& st, bool larger, RECT* r) {
    if (!r) return FALSE;
    RECT f = Frame(h, st);
    int stem = Balloon(h) ? kStem : 0;
    // With larger set the rectangle grows from text to window: for a frame of 3, (10, 10, 110, 26)
    // becomes (7, 7, 113, 29). Otherwise the same amounts are taken off.
    const int sign = larger ? -1 : 1;
    r->left += sign * f.left;
    r->top += sign * (f.top + stem);
    r->right -= sign * f.right;
    r->bottom -= sign * f.bottom;
    return TRUE;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK ToolTipProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCCREATE) OnTipNcCreate(h);
    // The state goes before the lookup below, so WM_NCDESTROY itself ends in DefWindowProcW.
    if (msg == WM_NCDESTROY) OnTipNcDestroy(h);
    TipState* p = FindTip(h);
    if (!p) return DefWindowProcW(h, msg, w, l);
    TipState& st = *p;
    switch (msg) {
    case WM_STYLECHANGED: OnTipStyleChanged(h, (int)w, (const STYLESTRUCT*)l); return 0;
    // The mouse passes through the tip to a window of the same thread beneath it, so the tip does
    // not take hovering or clicks away from the tool.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETFONT: OnTipSetFont(h, st, (HFONT)w, LOWORD(l) != 0); return 0;
    case WM_GETFONT: return (LRESULT)FontOf(st);
    // PaintTip fills the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintTip);
    case WM_PRINTCLIENT: PaintTip(h, (HDC)w); return 0;
    case WM_TIMER: OnTipTimer(h, st, (UINT_PTR)w); return 0;

    case TTM_ACTIVATE: OnActivate(h, st, w != 0); return 0;
    case TTM_ADDTOOLW: return OnAddTool(h, st, (const TTTOOLINFOW*)l);
    case TTM_DELTOOLW: OnDelTool(h, st, (const TTTOOLINFOW*)l); return 0;
    case TTM_NEWTOOLRECTW: OnNewToolRect(st, (const TTTOOLINFOW*)l); return 0;
    case TTM_GETTOOLINFOW: return OnGetToolInfo(st, (TTTOOLINFOW*)l);
    case TTM_SETTOOLINFOW: OnSetToolInfo(h, st, (const TTTOOLINFOW*)l); return 0;
    case TTM_UPDATETIPTEXTW: OnUpdateTipText(h, st, (const TTTOOLINFOW*)l); return 0;
    case TTM_HITTESTW: return OnHitTest(st, (TTHITTESTINFOW*)l);
    case TTM_GETTEXTW: return OnGetText(h, st, (size_t)w, (TTTOOLINFOW*)l);
    case TTM_GETTOOLCOUNT: return (LRESULT)st.tools.size();
    case TTM_ENUMTOOLSW: return OnEnumTools(st, (size_t)w, (TTTOOLINFOW*)l);
    case TTM_GETCURRENTTOOLW: return OnGetCurrentTool(st, (TTTOOLINFOW*)l);
    case TTM_WINDOWFROMPOINT: return l ? (LRESULT)WindowFromPoint(*(const POINT*)l) : 0;
    case TTM_RELAYEVENT: OnRelayEvent(h, st, (const MSG*)l); return 0;
    case TTM_TRACKACTIVATE: OnTrackActivate(h, st, w != 0, (const TTTOOLINFOW*)l); return 0;
    case TTM_TRACKPOSITION: OnTrackPosition(h, st, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}); return 0;
    case TTM_POP: OnPop(h, st); return 0;
    case TTM_POPUP: OnPopup(h, st); return 0;
    case TTM_UPDATE: (void)Refresh(h, st); return 0;
    case TTM_SETDELAYTIME: return SetDelay(st, w, l);
    case TTM_GETDELAYTIME: return GetDelay(st, w);
    case TTM_SETMAXTIPWIDTH: return OnSetMaxTipWidth(st, (int)l);
    case TTM_GETMAXTIPWIDTH: return st.maxWidth;
    case TTM_SETMARGIN: return OnSetMargin(st, (const RECT*)l);
    case TTM_GETMARGIN: return OnGetMargin(st, (RECT*)l);
    case TTM_SETTIPBKCOLOR: return OnSetColor(h, st.bk, (COLORREF)w);
    case TTM_SETTIPTEXTCOLOR: return OnSetColor(h, st.fg, (COLORREF)w);
    case TTM_GETTIPBKCOLOR: return BkColor(st);
    case TTM_GETTIPTEXTCOLOR: return FgColor(st);
    case TTM_SETTITLEW: return OnSetTitle(h, st, (UINT_PTR)w, (LPCWSTR)l);
    case TTM_GETTITLE: return OnGetTitle(st, (TTGETTITLE*)l);
    case TTM_GETBUBBLESIZE: return OnGetBubbleSize(h, st, (const TTTOOLINFOW*)l);
    case TTM_ADJUSTRECT: return OnAdjustRect(h, st, w != 0, (RECT*)l);
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavtip

namespace tavctl {

BOOL RegisterToolTip() {
    // CS_SAVEBITS lets the system restore what a briefly shown tip covered instead of having the
    // windows beneath repaint it.
    return RegisterControlClass(TOOLTIPS_CLASSW, tavtip::ToolTipProc, IDC_ARROW, CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace tavctl
