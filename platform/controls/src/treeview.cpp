// The "SysTreeView32" window class.
#include "controls/treeview.h"
#include "controls_internal.h"
#include "controls/typeahead.h"
#include "controls/wheel.h"
#include "core/module.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A window procedure turns window and TVM_ messages into calls that change, scroll and paint a
// tree of heap-allocated items. The items hang under an invisible root in the window's TreeState.
// Visible lists the rows depth first, and scrolling, painting, hit testing and keys work with
// indexes into that list. Many steps notify the parent window, which may delete items or destroy
// the tree before the call returns. Code that carries on after such a call first checks that the
// tree is alive, then that the item still passes Valid, and only then touches them.
struct _TREEITEM {
    // Null only for the invisible root; Level and the walks up the tree stop on that.
    _TREEITEM* parent = nullptr;
    // In display order. The node owns its children through these raw pointers, and DeleteTree
    // frees them one at a time.
    std::vector<_TREEITEM*> kids;
    std::wstring text;
    // The parent window keeps the text: `text` is then empty, and the width is measured afresh
    // each time because the answer may differ.
    bool textCallback = false;
    int image = 0;
    int selImage = 0;
    int expImage = I_IMAGENONE;
    int childFlag = -2;  // TVIF_CHILDREN: 0, 1, I_CHILDRENCALLBACK; -2 = from the children it has
    // TVIS_ bits. Besides the flags they carry the overlay image index in bits 8 to 11 and the
    // state image index in bits 12 to 15, 0 meaning no image.
    UINT state = 0;
    LPARAM lParam = 0;
    int integral = 1;
    int width = -1;  // text width in the present font (-1: not measured)
};

namespace tavtree {
namespace {

using Node = _TREEITEM;

constexpr int kDefaultIndent = 19;
constexpr int kButton = 9;  // side of the expand button
constexpr int kLabelPad = 2;
constexpr UINT_PTR kTimerEdit = 1;

// One per tree window. The node pointers in it do not own anything; ownership runs from `root`
// down through the `kids` lists.
struct TreeState {
    // Held by value and never put in `alive`, so Valid rejects it and no handle from outside can
    // name it. Code that accepts the root as well uses Exists.
    Node root;
    // Every item that exists, without the root, so its size is the item count. A handle is looked
    // up here before it is dereferenced, since it may be stale.
    std::unordered_set<Node*> alive;
    // The selected item, which also carries TVIS_SELECTED. DeleteTree sets `caret`, `drop` and
    // `hot` to null when their item goes.
    Node* caret = nullptr;
    Node* drop = nullptr;
    Node* hot = nullptr;
    // Image lists and `font` belong to whoever set them: the tree hands the old image list back
    // and destroys none of them. The bold font, in contrast, is deleted with the tree.
    HIMAGELIST normal = nullptr;
    HIMAGELIST stateImages = nullptr;
    int indent = kDefaultIndent;
    int itemHeight = -1;  // -1: from the font and images
    COLORREF bk = CLR_NONE, fg = CLR_NONE, line = CLR_DEFAULT;
    HFONT font = nullptr;
    HFONT bold = nullptr;
    HFONT boldFrom = nullptr;
    bool focused = false;
    // An index into the list Visible returns, not a pixel offset. UpdateScroll clamps it, so other
    // code may store a value out of range as long as UpdateScroll runs next.
    int top = 0;   // first row shown
    int left = 0;  // pixels scrolled to the right
    // A button press was seen here and its release should report NM_CLICK; a double click clears
    // it.
    bool leftDown = false;
    HWND tips = nullptr;
    tavctl::TypeAhead typeAhead;
    tavctl::WheelScroll wheel;
    bool eatChar = false;  // the character of a key that already acted (+, -, *)
    HWND edit = nullptr;     // label being edited
    Node* editing = nullptr;
    Node* clickedCaret = nullptr;  // a click on the caret's label: editing starts after a pause
    DWORD exStyle = 0;
    UINT scrollTime = 0;
};

TreeState* FindTree(HWND h) { return tavctl::FindWindowState<TreeState>(h); }

using tavctl::Style;

// Turns a handle from outside, or a pointer held across a notification, into a usable node. The
// pointer is only compared with `alive`, never followed, so one to freed memory may be passed.
// Null and the root both give null.
Node* Valid(TreeState& st, HTREEITEM it) {
    Node* n = (Node*)it;
    return (n && st.alive.count(n)) ? n : nullptr;
}

// Depth counted from the top: -1 for the root, 0 for an item directly under it, 1 for that item's
// child.
int Level(const Node* n) {
    int l = -1;
    for (const Node* p = n; p && p->parent; p = p->parent) ++l;
    return l;
}

// Strict: a node is not its own ancestor. The root counts as an ancestor of every item, and a null
// n has none.
bool IsAncestor(const Node* a, const Node* n) {
    for (const Node* p = n ? n->parent : nullptr; p; p = p->parent)
        if (p == a) return true;
    return false;
}

// ---------------------------------------------------------------- notifications
// Whatever may notify the parent answers whether the tree survived
// (`alive`, or false); when it did not, the caller touches nothing of it.
// When it did, the parent may still have deleted items: a node held across
// the call is checked with Valid again.
using tavctl::Asked;
using tavctl::Done;
using tavctl::Notify;
using tavctl::Sent;

// The lParam and state are copied out, so the parent can identify the item without asking the tree
// for it. A null n leaves an empty description.
void Describe(const Node* n, TVITEMW* it) {
    it->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    it->hItem = (HTREEITEM)n;
    it->state = n ? n->state : 0;
    it->stateMask = 0xFFFF;
    it->lParam = n ? n->lParam : 0;
}

// An absent old or new item stays all zero, with a null handle and mask 0. That is how the parent
// sees a selection that starts from nothing or ends in nothing. The cursor position goes along in
// client coordinates.
Sent NotifyTree(HWND h, UINT code, UINT action, const Node* oldItem, const Node* newItem) {
    NMTREEVIEWW nm{};
    nm.action = action;
    if (oldItem) Describe(oldItem, &nm.itemOld);
    if (newItem) Describe(newItem, &nm.itemNew);
    GetCursorPos(&nm.ptDrag);
    ScreenToClient(h, &nm.ptDrag);
    return Notify(h, code, &nm.hdr);
}

// Asks the parent for callback fields. The answer is stored when it says TVIF_DI_SETITEM.
struct ShownItem {
    std::wstring text;
    int image = 0, selImage = 0;
    bool kids = false;
};

// Whether n has children, asking the parent for I_CHILDRENCALLBACK.
Asked<bool> AskChildren(HWND h, TreeState& st, Node* n) {
    if (!n->kids.empty()) return {true, true};
    if (n->childFlag == -2 || n->childFlag == 0) return {false, true};
    if (n->childFlag != I_CHILDRENCALLBACK) return {true, true};
    NMTVDISPINFOW di{};
    di.item.mask = TVIF_CHILDREN;
    di.item.hItem = (HTREEITEM)n;
    di.item.state = n->state;
    di.item.lParam = n->lParam;
    if (!Notify(h, TVN_GETDISPINFOW, &di.hdr).alive) return {false, false};
    if (!Valid(st, (HTREEITEM)n)) return {false, true};
    // Storing the answer replaces I_CHILDRENCALLBACK by 0 or 1, so the parent is not asked again
    // for this item.
    if (di.item.mask & TVIF_DI_SETITEM) n->childFlag = di.item.cChildren ? 1 : 0;
    return {di.item.cChildren != 0, true};
}

// What the parent keeps of n (text, images) asked with TVN_GETDISPINFO.
Asked<ShownItem> AskShown(HWND h, TreeState& st, Node* n, UINT mask) {
    ShownItem s{n->text, n->image, n->selImage, false};
    WCHAR buf[260] = {};
    NMTVDISPINFOW di{};
    di.item.mask = mask;
    di.item.hItem = (HTREEITEM)n;
    di.item.state = n->state;
    di.item.lParam = n->lParam;
    di.item.pszText = buf;
    di.item.cchTextMax = 260;
    di.item.iImage = n->image;
    di.item.iSelectedImage = n->selImage;
    if (!Notify(h, TVN_GETDISPINFOW, &di.hdr).alive) return {s, false};
    if (!Valid(st, (HTREEITEM)n)) return {s, true};
    // The parent may fill `buf` or point pszText at a string of its own. The last character is
    // forced to zero so that a full buffer still ends.
    buf[259] = 0;
    if (mask & TVIF_TEXT) {
        LPCWSTR p = di.item.pszText;
        s.text = (p && p != LPSTR_TEXTCALLBACKW && !IS_INTRESOURCE(p)) ? std::wstring(p) : std::wstring();
    }
    if (mask & TVIF_IMAGE) s.image = di.item.iImage;
    if (mask & TVIF_SELECTEDIMAGE) s.selImage = di.item.iSelectedImage;
    if (di.item.mask & TVIF_DI_SETITEM) {
        if (mask & TVIF_TEXT) {
            n->text = s.text;
            n->textCallback = false;
            // The measured width belonged to the earlier text, so it is dropped with it.
            n->width = -1;
        }
        if (mask & TVIF_IMAGE) n->image = s.image;
        if (mask & TVIF_SELECTEDIMAGE) n->selImage = s.selImage;
    }
    return {s, true};
}

// The fields `want` names as shown: the item's own, or the parent's answer.
Asked<ShownItem> Ask(HWND h, TreeState& st, Node* n, UINT want) {
    UINT mask = 0;
    if ((want & TVIF_TEXT) && n->textCallback) mask |= TVIF_TEXT;
    if ((want & TVIF_IMAGE) && n->image == I_IMAGECALLBACK) mask |= TVIF_IMAGE;
    if ((want & TVIF_SELECTEDIMAGE) && n->selImage == I_IMAGECALLBACK) mask |= TVIF_SELECTEDIMAGE;
    Asked<ShownItem> s = mask ? AskShown(h, st, n, mask) : Asked<ShownItem>{{n->text, n->image, n->selImage, false}, true};
    if (!s.alive || !(want & TVIF_CHILDREN) || !Valid(st, (HTREEITEM)n)) return s;
    Asked<bool> kids = AskChildren(h, st, n);
    s.value.kids = kids.value;
    s.alive = kids.alive;
    return s;
}

// ---------------------------------------------------------------- geometry
std::vector<Node*> Visible(TreeState& st) {
    std::vector<Node*> out;
    std::vector<std::pair<Node*, size_t>> stack{{&st.root, 0}};
    while (!stack.empty()) {
        auto& [n, i] = stack.back();
        if (i >= n->kids.size()) {
            stack.pop_back();
            continue;
        }
        // The index is advanced before the push below: push_back may move the stack and leave `n`
        // and `i` referring to freed memory.
        Node* k = n->kids[i++];
        out.push_back(k);
        if ((k->state & TVIS_EXPANDED) && !k->kids.empty()) stack.push_back({k, 0});
    }
    return out;
}

// -1 when n lies under a collapsed branch. The search compares pointers only, so n is not
// dereferenced.
int RowOf(const std::vector<Node*>& vis, const Node* n) {
    auto it = std::find(vis.begin(), vis.end(), n);
    return it == vis.end() ? -1 : (int)(it - vis.begin());
}

// A reader hears the caret item take the focus while the tree has it: the
// item by its place among the shown items, from 1, as the tree's accessible
// object numbers them. The events are raised through USER32's entry point,
// bound where the accessibility layer is linked.
void TellReaderOfCaret(HWND h, TreeState& st) {
    constexpr DWORD kEventFocus = 0x8005;      // EVENT_OBJECT_FOCUS
    constexpr DWORD kEventSelection = 0x8006;  // EVENT_OBJECT_SELECTION
    if (st.caret == nullptr || ::GetFocus() != h) return;
    const int row = RowOf(Visible(st), st.caret);
    if (row < 0) return;
    using NotifyProc = void(WINAPI*)(DWORD, HWND, LONG, LONG);
    HMODULE user = ::GetModuleHandleW(L"user32.dll");
    const auto notify = user != nullptr ? (NotifyProc)::GetProcAddress(user, "NotifyWinEvent") : nullptr;
    if (notify == nullptr) return;
    // Child numbers start at 1 because 0 stands for the window's object itself: the first row is
    // sent as 1.
    notify(kEventSelection, h, OBJID_CLIENT, row + 1);
    notify(kEventFocus, h, OBJID_CLIENT, row + 1);
}

// Without a font set on the tree, the bold one is derived from the font now in the DC. The normal
// font must therefore be selected when this is called, or bold would be derived from bold. The
// result stays cached in `st.bold` and must not be deleted by the caller.
HFONT BoldFont(TreeState& st, HDC dc) {
    HFONT base = st.font ? st.font : (HFONT)GetCurrentObject(dc, OBJ_FONT);
    return tavctl::CachedBoldFont(base, st.bold, st.boldFrom);
}

SIZE ImageSize(HIMAGELIST il) {
    int cx = 0, cy = 0;
    if (il) ImageList_GetIconSize(il, &cx, &cy);
    return SIZE{cx, cy};
}

// A height set by message wins; otherwise the tallest of text plus 3 pixels, item image and state
// image. It is then rounded up to an even number unless TVS_NONEVENHEIGHT: a 16-pixel font gives
// 19, so 20.
int ItemHeight(HWND h, TreeState& st) {
    if (st.itemHeight > 0) return st.itemHeight;
    const TEXTMETRICW tm = tavctl::WindowFontMetrics(h, st.font);
    int hgt = std::max({(int)tm.tmHeight + 3, (int)ImageSize(st.normal).cy, (int)ImageSize(st.stateImages).cy});
    if ((hgt & 1) && !(Style(h) & TVS_NONEVENHEIGHT)) ++hgt;
    return hgt;
}

// TVS_LINESATROOT counts only together with lines or buttons. When it does, every item moves one
// indent to the right to make room for the root's column.
bool RootLines(HWND h) {
    DWORD s = Style(h);
    return (s & TVS_LINESATROOT) && (s & (TVS_HASLINES | TVS_HASBUTTONS));
}

// Where the parts of an item's row start, in client coordinates.
struct Parts {
    int buttonX;  // centre of the button and of the item's own line
    int stateX;   // state image
    int imageX;
    int labelX;
    int labelRight;
    int top, bottom;
};

// Measured with the bold font for bold items, which is why a change of state resets the cached
// width. A cached width is returned without looking at `text`, so for items without callback text
// the caller must pass the item's own text.
int TextWidth(HWND h, TreeState& st, Node* n, const std::wstring& text) {
    if (!n->textCallback && n->width >= 0) return n->width;
    HDC dc = GetDC(h);
    HGDIOBJ old = st.font ? SelectObject(dc, st.font) : nullptr;
    HGDIOBJ oldBold = (n->state & TVIS_BOLD) ? SelectObject(dc, BoldFont(st, dc)) : nullptr;
    SIZE sz{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &sz);
    // Fonts go back in reverse order: the bold selection returned the tree's font and the first
    // one returned the DC's own, which must be in place again before the DC is released.
    if (oldBold) SelectObject(dc, oldBold);
    if (old) SelectObject(dc, old);
    ReleaseDC(h, dc);
    if (!n->textCallback) n->width = sz.cx;
    return sz.cx;
}

// Painting, hit testing and the label editor all take their positions from here, so they agree.
// With indent 19, level 1, no root lines, no state image, a 16-pixel image and no sideways scroll:
// x0 = 19, button centre 19 - 9 = 10, image at 19, label at 19 + 16 + 3 = 38. A part that is
// absent has no width, so its start equals that of the next part.
Parts PartsOf(HWND h, TreeState& st, Node* n, int row, const std::wstring& text) {
    Parts p{};
    const int ih = ItemHeight(h, st);
    p.top = (row - st.top) * ih;
    p.bottom = p.top + ih * std::max(1, n->integral);
    int x0 = (Level(n) + (RootLines(h) ? 1 : 0)) * st.indent - st.left;
    p.buttonX = x0 - st.indent / 2;
    p.stateX = x0;
    int x = x0;
    if (st.stateImages && (n->state & TVIS_STATEIMAGEMASK)) x += ImageSize(st.stateImages).cx;
    p.imageX = x;
    if (st.normal) x += ImageSize(st.normal).cx + 3;
    p.labelX = x;
    p.labelRight = x + TextWidth(h, st, n, text) + 2 * kLabelPad;
    return p;
}

// Whole rows only: a height of 100 with rows of 16 gives 6, and the part of a seventh row is drawn
// but not counted. It can be 0 in a very low window, so callers that need a page use at least 1.
int VisibleRows(HWND h, TreeState& st) {
    RECT rc;
    GetClientRect(h, &rc);
    return std::max(0, (int)rc.bottom / std::max(1, ItemHeight(h, st)));
}

// Brings `top` and `left` back into range and passes the result to the scroll bars. Anything that
// changes the rows, their widths or the client size has to end up here, usually through Changed.
void UpdateScroll(HWND h, TreeState& st) {
    std::vector<Node*> vis = Visible(st);
    const int total = (int)vis.size();
    const int page = VisibleRows(h, st);
    // The last page stays filled: 100 rows with a page of 10 allow a top of 90 at most. With fewer
    // rows than a page it is 0.
    st.top = std::clamp(st.top, 0, std::max(0, total - std::max(1, page)));
    RECT rc;
    GetClientRect(h, &rc);
    const DWORD style = Style(h);
    if (style & (TVS_NOSCROLL | TVS_NOHSCROLL)) {
        st.left = 0;
    } else {
        // The widest row; texts asked of the parent count as empty here (asking could change the tree).
        int images = (st.normal ? ImageSize(st.normal).cx + 3 : 0);
        int widest = 0;
        for (Node* n : vis) {
            int x = (Level(n) + (RootLines(h) ? 1 : 0)) * st.indent + images + 2 * kLabelPad;
            if (st.stateImages && (n->state & TVIS_STATEIMAGEMASK)) x += ImageSize(st.stateImages).cx;
            if (!n->textCallback) x += TextWidth(h, st, n, n->text);
            widest = std::max(widest, x);
        }
        st.left = std::clamp(st.left, 0, std::max(0, widest - (int)rc.right));
        SCROLLINFO hs{};
        hs.cbSize = sizeof hs;
        hs.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        hs.nMax = std::max(0, widest - 1);
        hs.nPage = (UINT)std::max(1, (int)rc.right);
        hs.nPos = st.left;
        SetScrollInfo(h, SB_HORZ, &hs, TRUE);
    }
    if (style & TVS_NOSCROLL) return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // Windows takes nMax as the last position including the page, hence total - 1: with 100 rows
    // and a page of 10, the thumb stops at 99 - 10 + 1 = 90, the same limit as the clamp above.
    si.nMax = std::max(0, total - 1);
    si.nPage = (UINT)std::max(1, page);
    si.nPos = st.top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// To be called after a change to items, images, fonts or size. It sends no notification of its
// own, so callers may go on using the tree and their nodes.
void Changed(HWND h, TreeState& st) {
    UpdateScroll(h, st);
    InvalidateRect(h, nullptr, TRUE);
}

[[nodiscard]] bool EndEdit(HWND h, bool cancel);

// Scrolling ends label editing, which the parent hears of: false when it
// destroyed the tree.
[[nodiscard]] bool ScrollTo(HWND h, TreeState& st, int top) {
    if (st.edit && top != st.top && !EndEdit(h, false)) return false;
    int before = st.top;
    st.top = top;
    UpdateScroll(h, st);
    if (st.top != before) InvalidateRect(h, nullptr, TRUE);
    return true;
}

// ---------------------------------------------------------------- expanding and selecting
Done Select(HWND h, TreeState& st, Node* n, UINT action);
[[nodiscard]] bool DeleteTree(HWND h, TreeState& st, Node* n);

// n, or the invisible root.
bool Exists(TreeState& st, Node* n) { return n == &st.root || Valid(st, (HTREEITEM)n); }

// The children of n go, each told to the parent.
[[nodiscard]] bool DeleteKids(HWND h, TreeState& st, Node* n) {
    // The list is read again on each round, since the parent may add or delete children, or n
    // itself, while it is told. Children go from the last to the first and before n: for A with B
    // and C, the order is C, B, A.
    while (Exists(st, n) && !n->kids.empty())
        if (!DeleteTree(h, st, n->kids.back())) return false;
    return true;
}

// Collapsing a branch the caret is in selects the branch; TVE_COLLAPSERESET
// forgets its children.
Done Collapse(HWND h, TreeState& st, Node* n, UINT code) {
    n->state &= ~TVIS_EXPANDED;
    if (st.caret && IsAncestor(n, st.caret) && !Select(h, st, n, TVC_UNKNOWN).alive) return {false, false};
    if (!Valid(st, (HTREEITEM)n)) return {false, true};
    if (!(code & TVE_COLLAPSERESET)) return {true, true};
    // With this bit gone, the next TVM_EXPAND tells the parent again, which gives it the chance to
    // put the children back.
    n->state &= ~TVIS_EXPANDEDONCE;
    return {true, DeleteKids(h, st, n)};
}

// Expands, collapses or toggles. A person's action always tells the parent;
// the message tells it only until the item has been expanded once.
Done Expand(HWND h, TreeState& st, Node* n, UINT code, bool byUser) {
    if (!Valid(st, (HTREEITEM)n)) return {false, true};
    // TVE_TOGGLE is 3, both the collapse (1) and the expand (2) bit, so it also serves as the mask
    // that removes extra flags such as TVE_COLLAPSERESET.
    UINT op = code & TVE_TOGGLE;
    const bool expanded = (n->state & TVIS_EXPANDED) != 0;
    if (op == TVE_TOGGLE) op = expanded ? TVE_COLLAPSE : TVE_EXPAND;
    if (op == TVE_EXPAND) {
        if (expanded) return {true, true};
        Asked<bool> kids = AskChildren(h, st, n);
        if (!kids.alive || !kids.value) return {false, kids.alive};
    } else if (op == TVE_COLLAPSE) {
        // With TVE_COLLAPSERESET a branch that is already closed still goes on, because its
        // children have to be deleted.
        if (!expanded && !(code & TVE_COLLAPSERESET)) return {true, true};
    } else {
        return {false, true};
    }
    // Decided before the state changes: expanding sets TVIS_EXPANDEDONCE, and a later test would
    // drop the TVN_ITEMEXPANDED that belongs to the first expansion.
    const bool tell = byUser || !(n->state & TVIS_EXPANDEDONCE);
    if (tell) {
        Sent asked = NotifyTree(h, TVN_ITEMEXPANDINGW, op, nullptr, n);
        if (!asked.alive) return {false, false};
        if (asked.result || !Valid(st, (HTREEITEM)n)) return {false, true};
    }
    if (op == TVE_EXPAND) {
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        Done collapsed = Collapse(h, st, n, code);
        if (!collapsed.ok || !collapsed.alive) return collapsed;
    }
    Changed(h, st);
    if (!tell || !Valid(st, (HTREEITEM)n)) return {true, true};
    return {true, NotifyTree(h, TVN_ITEMEXPANDEDW, op, nullptr, n).alive};
}

// Opens the collapsed branches above n (nearest first) and scrolls n into
// view; `expanded` says whether a branch had to open. False when the parent
// destroyed the tree.
[[nodiscard]] bool EnsureVisible(HWND h, TreeState& st, Node* n, bool* expanded) {
    std::vector<Node*> above;
    for (Node* p = n->parent; p && p != &st.root; p = p->parent) above.push_back(p);
    for (Node* p : above) {
        if (!Valid(st, (HTREEITEM)p) || (p->state & TVIS_EXPANDED)) continue;
        if (!Expand(h, st, p, TVE_EXPAND, false).alive) return false;
        if (expanded) *expanded = true;
    }
    if (!Valid(st, (HTREEITEM)n)) return true;
    std::vector<Node*> vis = Visible(st);
    int row = RowOf(vis, n);
    if (row < 0) return true;
    int page = std::max(1, VisibleRows(h, st));
    if (row < st.top) return ScrollTo(h, st, row);
    // Scrolls just far enough for n to become the last whole row: with a page of 10 and row 15 the
    // top becomes 6, showing rows 6 to 15.
    if (row >= st.top + page) return ScrollTo(h, st, row - page + 1);
    return true;
}

// TVS_SINGLEEXPAND: a selection the user makes collapses the branch it
// leaves and expands the one it enters.
[[nodiscard]] bool ExpandSelectedBranch(HWND h, TreeState& st, Node* old, Node* n, UINT action) {
    if (!(Style(h) & TVS_SINGLEEXPAND) || action == TVC_UNKNOWN) return true;
    if (old && !IsAncestor(old, n) && (old->state & TVIS_EXPANDED) && !Expand(h, st, old, TVE_COLLAPSE, true).alive)
        return false;
    if (!Valid(st, (HTREEITEM)n) || (n->state & TVIS_EXPANDED)) return true;
    return Expand(h, st, n, TVE_EXPAND, true).alive;
}

// Makes n (or nothing) the caret; the parent may refuse.
Done Select(HWND h, TreeState& st, Node* n, UINT action) {
    if (n && !Valid(st, (HTREEITEM)n)) return {false, true};
    if (n == st.caret) return {true, !n || EnsureVisible(h, st, n, nullptr)};
    Node* old = st.caret;
    Sent asked = NotifyTree(h, TVN_SELCHANGINGW, action, old, n);
    if (!asked.alive) return {false, false};
    if (asked.result || (n && !Valid(st, (HTREEITEM)n))) return {false, true};
    // The parent may have deleted the old item while it was asked, so its state bit can be cleared
    // only after this check.
    if (old && !Valid(st, (HTREEITEM)old)) old = nullptr;
    if (old) old->state &= ~TVIS_SELECTED;
    if (n) n->state |= TVIS_SELECTED;
    st.caret = n;
    if (n) {
        if (!ExpandSelectedBranch(h, st, old, n, action)) return {false, false};
        if (!Valid(st, (HTREEITEM)n)) return {false, true};
        if (!EnsureVisible(h, st, n, nullptr)) return {false, false};
    }
    InvalidateRect(h, nullptr, TRUE);
    // The parent may have deleted either item meanwhile.
    if (old && !Valid(st, (HTREEITEM)old)) old = nullptr;
    if (n && !Valid(st, (HTREEITEM)n)) n = nullptr;
    TellReaderOfCaret(h, st);
    return {true, NotifyTree(h, TVN_SELCHANGEDW, action, old, n).alive};
}

// ---------------------------------------------------------------- items
void ApplyItem(Node* n, const TVITEMW* it, bool ex) {
    const UINT m = it->mask;
    // State counts here too, because it holds the bold bit and bold text is wider.
    if (m & (TVIF_TEXT | TVIF_STATE)) n->width = -1;
    if (m & TVIF_TEXT) {
        n->textCallback = it->pszText == LPSTR_TEXTCALLBACKW;
        n->text = (!n->textCallback && it->pszText && !IS_INTRESOURCE(it->pszText)) ? std::wstring(it->pszText)
                                                                                   : std::wstring();
    }
    if (m & TVIF_IMAGE) n->image = it->iImage;
    if (m & TVIF_SELECTEDIMAGE) n->selImage = it->iSelectedImage;
    if (m & TVIF_PARAM) n->lParam = it->lParam;
    if (m & TVIF_CHILDREN) n->childFlag = it->cChildren == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK : (it->cChildren ? 1 : 0);
    if (m & TVIF_STATE) {
        // Selection goes through TVM_SELECTITEM only.
        UINT mask = it->stateMask & ~TVIS_SELECTED;
        // Bits outside the mask stay. State 0x22 (selected, expanded) with mask 0x30 and new state
        // 0x10 (bold) gives 0x02 | 0x10 = 0x12: bold on, expanded off, selection kept.
        n->state = (n->state & ~mask) | (it->state & mask);
    }
    if (ex) {
        auto* x = (const TVITEMEXW*)it;
        if (m & TVIF_INTEGRAL) n->integral = std::max(1, x->iIntegral);
        if (m & TVIF_EXPANDEDIMAGE) n->expImage = x->iExpandedImage;
    }
}

int CompareText(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()); }

// A null or TVI_ROOT parent means the top level; an unknown parent handle inserts nothing. An
// unknown hInsertAfter puts the item at the end. The node enters `alive` only once it is linked
// in, and no notification is sent on the way.
HTREEITEM Insert(HWND h, TreeState& st, const TVINSERTSTRUCTW* is) {
    if (!is) return nullptr;
    Node* parent = (!is->hParent || is->hParent == TVI_ROOT) ? &st.root : Valid(st, is->hParent);
    if (!parent) return nullptr;
    auto node = new Node;
    node->parent = parent;
    ApplyItem(node, &is->item, (is->item.mask & (TVIF_INTEGRAL | TVIF_EXPANDEDIMAGE)) != 0);
    auto& kids = parent->kids;
    size_t at = kids.size();
    HTREEITEM after = is->hInsertAfter;
    if (after == TVI_FIRST) {
        at = 0;
    } else if (after == TVI_SORT) {
        // Goes past siblings whose text is less or equal, so an equal text lands after the present
        // ones: "b" into "a", "b", "c" goes to index 2. It expects sorted siblings and stops at
        // the first callback text, which would have to be asked for.
        const std::wstring& key = node->text;
        at = 0;
        while (at < kids.size() && !kids[at]->textCallback && CompareText(kids[at]->text, key) <= 0) ++at;
    } else if (after && after != TVI_LAST) {
        auto it = std::find(kids.begin(), kids.end(), (Node*)after);
        if (it != kids.end()) at = (size_t)(it - kids.begin()) + 1;
    }
    kids.insert(kids.begin() + (ptrdiff_t)at, node);
    st.alive.insert(node);
    if (parent->childFlag == 0) parent->childFlag = -2;
    // Under a collapsed branch nothing moves: only the parent's button may change.
    for (Node* p = parent; p != &st.root; p = p->parent)
        if (!(p->state & TVIS_EXPANDED)) {
            InvalidateRect(h, nullptr, TRUE);
            return (HTREEITEM)node;
        }
    // A row inserted above the first one shown keeps the view where it was.
    std::vector<Node*> vis = Visible(st);
    int row = RowOf(vis, node);
    // With row 5 on top, an item inserted as row 2 pushes the old row 5 to 6, and the top follows.
    // An item inserted at row 5 itself appears on top instead.
    if (row >= 0 && row < st.top) ++st.top;
    Changed(h, st);
    return (HTREEITEM)node;
}

// n and its branch go, each item told to the parent (TVN_DELETEITEM);
// false when the parent destroyed the tree.
bool DeleteTree(HWND h, TreeState& st, Node* n) {
    if (!DeleteKids(h, st, n)) return false;
    if (n == &st.root || !Valid(st, (HTREEITEM)n)) return true;
    if (st.editing == n) {
        // The edit box goes without asking about a label that no longer
        // exists; a child going tells the parent too.
        HWND e = st.edit;
        // Cleared before the window is destroyed: losing the focus makes the editor send
        // EN_KILLFOCUS, and OnTreeCommand would otherwise end the editing as if the text were to
        // be kept.
        st.edit = nullptr;
        st.editing = nullptr;
        if (e) DestroyWindow(e);
        if (!IsWindow(h)) return false;
        if (!Valid(st, (HTREEITEM)n)) return true;
    }
    NMTREEVIEWW nm{};
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = (HTREEITEM)n;
    nm.itemOld.lParam = n->lParam;
    if (!Notify(h, TVN_DELETEITEMW, &nm.hdr).alive) return false;
    if (!Valid(st, (HTREEITEM)n)) return true;  // the parent deleted it meanwhile
    // Unlinked, taken out of `alive` and out of the state's pointers before it is freed, so no
    // list or handle check can reach the memory afterwards.
    auto& sib = n->parent->kids;
    sib.erase(std::remove(sib.begin(), sib.end(), n), sib.end());
    st.alive.erase(n);
    if (st.caret == n) st.caret = nullptr;
    if (st.drop == n) st.drop = nullptr;
    if (st.hot == n) st.hot = nullptr;
    delete n;
    return true;
}

// The caret leaves a branch about to go: to the next sibling, else the
// previous one, else the parent. `ok`: the branch is still there to delete.
Done MoveCaretOut(HWND h, TreeState& st, Node* n) {
    auto& sib = n->parent->kids;
    auto pos = std::find(sib.begin(), sib.end(), n);
    Node* to = nullptr;
    if (pos + 1 != sib.end())
        to = *(pos + 1);
    else if (pos != sib.begin())
        to = *(pos - 1);
    else if (n->parent != &st.root)
        to = n->parent;
    Node* old = st.caret;
    if (!NotifyTree(h, TVN_SELCHANGINGW, TVC_UNKNOWN, old, to).alive) return {false, false};
    if (!Valid(st, (HTREEITEM)n)) return {false, true};
    if (old && Valid(st, (HTREEITEM)old))
        old->state &= ~TVIS_SELECTED;
    else
        old = nullptr;
    if (to && !Valid(st, (HTREEITEM)to)) to = nullptr;
    st.caret = to;
    if (to) to->state |= TVIS_SELECTED;
    TellReaderOfCaret(h, st);
    if (!NotifyTree(h, TVN_SELCHANGEDW, TVC_UNKNOWN, old, to).alive) return {false, false};
    return {Valid(st, (HTREEITEM)n) != nullptr, true};
}

// TVM_DELETEITEM: an item and its branch, or everything for TVI_ROOT.
BOOL Delete(HWND h, TreeState& st, HTREEITEM it) {
    if (!it || it == TVI_ROOT) {
        st.caret = nullptr;
        if (!DeleteTree(h, st, &st.root)) return TRUE;
        st.top = 0;
        Changed(h, st);
        return TRUE;
    }
    Node* n = Valid(st, it);
    if (!n) return FALSE;
    if (st.caret && (st.caret == n || IsAncestor(n, st.caret))) {
        Done moved = MoveCaretOut(h, st, n);
        if (!moved.alive) return FALSE;
        if (!moved.ok) return TRUE;  // the parent deleted it meanwhile
    }
    Node* parent = n->parent;
    if (!DeleteTree(h, st, n)) return TRUE;
    // A branch that lost its last child counts as collapsed again. Otherwise Expand would take it
    // for open already and do nothing once it has new children.
    if (parent != &st.root && Valid(st, (HTREEITEM)parent) && parent->kids.empty()) parent->state &= ~TVIS_EXPANDED;
    Changed(h, st);
    return TRUE;
}

// Sorts the children of `parent` by the program's comparison or by their
// texts (the parent's for callback texts); false when the parent destroyed
// the tree. Children the parent changes while asked keep their order.
[[nodiscard]] bool SortKids(HWND h, TreeState& st, Node* parent, bool recurse, const TVSORTCB* cb) {
    auto& kids = parent->kids;
    if (cb && cb->lpfnCompare) {
        std::stable_sort(kids.begin(), kids.end(), [cb](Node* a, Node* b) {
            return cb->lpfnCompare(a->lParam, b->lParam, cb->lParam) < 0;
        });
    } else {
        // Texts are gathered before the sort, because asking may change the list and a sort cannot
        // survive that. If the list differs from this copy afterwards, the order is left as it is.
        // Equal texts keep their relative order through the stable sort.
        const std::vector<Node*> before = kids;
        std::vector<std::pair<std::wstring, Node*>> keyed;
        for (Node* k : before) {
            if (!Valid(st, (HTREEITEM)k)) return true;
            Asked<ShownItem> shown = Ask(h, st, k, TVIF_TEXT);
            if (!shown.alive) return false;
            keyed.push_back({shown.value.text, k});
        }
        if (!Exists(st, parent) || parent->kids != before) return true;
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
        for (size_t i = 0; i < kids.size(); ++i) kids[i] = keyed[i].second;
    }
    if (!recurse) return true;
    // Goes through a copy, since sorting the levels below may ask the parent and so change this
    // list.
    for (Node* k : std::vector<Node*>(kids))
        if (Valid(st, (HTREEITEM)k) && !SortKids(h, st, k, true, cb)) return false;
    return true;
}

void CopyText(const std::wstring& s, TVITEMW* it) {
    if (!it->pszText || it->pszText == LPSTR_TEXTCALLBACKW || IS_INTRESOURCE(it->pszText) || it->cchTextMax <= 0)
        return;
    // One place is kept for the final zero: "abcdef" into a buffer of 5 becomes "abcd". Longer
    // texts are cut without an error.
    size_t n = std::min(s.size(), (size_t)it->cchTextMax - 1);
    std::copy(s.begin(), s.begin() + (ptrdiff_t)n, it->pszText);
    it->pszText[n] = 0;
}

// ---------------------------------------------------------------- hit testing
// The part of a row a client x falls on; the button asks whether the item has children.
Asked<UINT> PartAt(HWND h, TreeState& st, Node* n, const Parts& p, int x) {
    if (x >= p.labelRight) return {TVHT_ONITEMRIGHT, true};
    if (x >= p.labelX) return {TVHT_ONITEMLABEL, true};
    if (x >= p.imageX) return {TVHT_ONITEMICON, true};
    if (x >= p.stateX) return {TVHT_ONITEMSTATEICON, true};
    const bool button = (Style(h) & TVS_HASBUTTONS) && (Level(n) > 0 || RootLines(h));
    // The button reacts one pixel beyond its box on either side: with its centre at 10 the box
    // covers 6 to 14 and the click area 5 to 15.
    if (!button || x < p.buttonX - kButton / 2 - 1 || x > p.buttonX + kButton / 2 + 1) return {TVHT_ONITEMINDENT, true};
    Asked<bool> kids = AskChildren(h, st, n);
    return {(UINT)(kids.value ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT), kids.alive};
}

// The item under a client point (null: none) and where on it (`flags`).
Asked<Node*> HitTest(HWND h, TreeState& st, POINT pt, UINT* flags) {
    RECT rc;
    GetClientRect(h, &rc);
    UINT f = 0;
    if (pt.y < 0) f |= TVHT_ABOVE;
    if (pt.y >= rc.bottom) f |= TVHT_BELOW;
    if (pt.x < 0) f |= TVHT_TOLEFT;
    if (pt.x >= rc.right) f |= TVHT_TORIGHT;
    if (flags) *flags = f ? f : TVHT_NOWHERE;
    if (f) return {nullptr, true};
    std::vector<Node*> vis = Visible(st);
    // With top 3 and rows of 16, y = 40 falls on row 3 + 2 = 5.
    const int row = st.top + pt.y / std::max(1, ItemHeight(h, st));
    if (row < 0 || row >= (int)vis.size()) return {nullptr, true};
    Node* n = vis[(size_t)row];
    Asked<ShownItem> s = Ask(h, st, n, TVIF_TEXT);
    if (!s.alive) return {nullptr, false};
    if (!Valid(st, (HTREEITEM)n)) return {nullptr, true};
    Asked<UINT> part = PartAt(h, st, n, PartsOf(h, st, n, row, s.value.text), pt.x);
    if (!part.alive) return {nullptr, false};
    if (!Valid(st, (HTREEITEM)n)) return {nullptr, true};
    if (flags) *flags = part.value;
    return {n, true};
}

// ---------------------------------------------------------------- painting
COLORREF Bk(const TreeState& st) { return st.bk != CLR_NONE ? st.bk : GetSysColor(COLOR_WINDOW); }
COLORREF Fg(const TreeState& st) { return st.fg != CLR_NONE ? st.fg : GetSysColor(COLOR_WINDOWTEXT); }
COLORREF LineColor(const TreeState& st) {
    return st.line != CLR_DEFAULT ? st.line : GetSysColor(COLOR_GRAYTEXT);
}

void DotV(HDC dc, int x, int y0, int y1, COLORREF c) {
    // Starts where x + y is even, so dots drawn for neighbouring rows and for DotH fall on one
    // common grid: at x = 9 a line from y = 16 starts at 17.
    for (int y = y0 + ((y0 + x) & 1); y < y1; y += 2) SetPixel(dc, x, y, c);
}
void DotH(HDC dc, int x0, int x1, int y, COLORREF c) {
    for (int x = x0 + ((x0 + y) & 1); x < x1; x += 2) SetPixel(dc, x, y, c);
}

bool HasNextSibling(const Node* n) {
    const auto& sib = n->parent->kids;
    return !sib.empty() && sib.back() != n;
}

// How one row is drawn.
struct RowLook {
    ShownItem shown;
    Parts parts{};
    bool selected = false;
    bool lit = false;  // drawn selected (or as the drop target)
    COLORREF text = 0, textBk = 0;
};

// `lit` is wider than `active`: a selected item in an unfocused tree with TVS_SHOWSELALWAYS is
// lit, gets the grey button face and keeps its normal text colour. The highlight colours need the
// focus or a drop target. A disabled window overrides the text colour only.
RowLook LookOf(HWND h, TreeState& st, Node* n, int row, const ShownItem& shown) {
    RowLook look;
    look.shown = shown;
    look.parts = PartsOf(h, st, n, row, shown.text);
    const bool enabled = IsWindowEnabled(h);
    look.selected = (n->state & TVIS_SELECTED) != 0;
    look.lit = (look.selected && (st.focused || (Style(h) & TVS_SHOWSELALWAYS))) || (n->state & TVIS_DROPHILITED);
    const bool active = (look.selected && st.focused) || (n->state & TVIS_DROPHILITED);
    look.text = !enabled ? GetSysColor(COLOR_GRAYTEXT)
                : active ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                : n == st.hot ? GetSysColor(COLOR_HOTLIGHT)
                              : Fg(st);
    look.textBk = active ? GetSysColor(COLOR_HIGHLIGHT) : look.lit ? GetSysColor(COLOR_BTNFACE) : Bk(st);
    return look;
}

// The dotted lines: of the ancestors that have more siblings below, and the item's own.
void PaintLines(HWND h, TreeState& st, HDC dc, Node* n, const Parts& p) {
    const COLORREF color = LineColor(st);
    const int mid = (p.top + p.bottom) / 2;
    for (Node* a = n->parent; a && a != &st.root; a = a->parent) {
        if (Level(a) == 0 && !RootLines(h)) break;
        if (HasNextSibling(a)) {
            // The same formula as buttonX in PartsOf, applied to the ancestor, so its line runs
            // through the centre of the ancestor's own button.
            int ax = (Level(a) + (RootLines(h) ? 1 : 0)) * st.indent - st.indent / 2 - st.left;
            DotV(dc, ax, p.top, p.bottom, color);
        }
    }
    const bool first = n->parent == &st.root && n->parent->kids.front() == n;
    // The very first item has nothing above, so its line starts in the middle. A first child
    // deeper down still starts at the top, to meet its parent's row. The last sibling's line ends
    // at mid + 1, which includes the middle pixel.
    DotV(dc, p.buttonX, first ? mid : p.top, HasNextSibling(n) ? p.bottom : mid + 1, color);
    DotH(dc, p.buttonX, p.stateX - 1, mid, color);
}

// The box with a minus, and a plus while collapsed.
void PaintButton(TreeState& st, HDC dc, Node* n, const Parts& p) {
    const int mid = (p.top + p.bottom) / 2;
    RECT b{p.buttonX - kButton / 2, mid - kButton / 2, p.buttonX + kButton / 2 + 1, mid + kButton / 2 + 1};
    HBRUSH wb = CreateSolidBrush(Bk(st));
    FillRect(dc, &b, wb);
    DeleteObject(wb);
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    FrameRect(dc, &b, frame);
    DeleteObject(frame);
    HBRUSH sign = CreateSolidBrush(Fg(st));
    RECT minus{b.left + 2, mid, b.right - 2, mid + 1};
    FillRect(dc, &minus, sign);
    if (!(n->state & TVIS_EXPANDED)) {
        RECT plus{p.buttonX, b.top + 2, p.buttonX + 1, b.bottom - 2};
        FillRect(dc, &plus, sign);
    }
    DeleteObject(sign);
}

void PaintImages(TreeState& st, HDC dc, Node* n, const RowLook& look) {
    const Parts& p = look.parts;
    const int mid = (p.top + p.bottom) / 2;
    if (st.stateImages && (n->state & TVIS_STATEIMAGEMASK)) {
        int cy = ImageSize(st.stateImages).cy;
        // The state image index sits in bits 12 to 15: a state of 0x2000 draws image 2.
        ImageList_Draw(st.stateImages, (int)((n->state & TVIS_STATEIMAGEMASK) >> 12), dc, p.stateX, mid - cy / 2,
                       ILD_TRANSPARENT);
    }
    if (!st.normal) return;
    int img = look.selected ? look.shown.selImage : look.shown.image;
    // An expanded image wins over the selected one. Negative indexes mean no image and draw
    // nothing, though the room for the image stays.
    if ((n->state & TVIS_EXPANDED) && n->expImage >= 0) img = n->expImage;
    int cy = ImageSize(st.normal).cy;
    if (img >= 0)
        ImageList_Draw(st.normal, img, dc, p.imageX, mid - cy / 2,
                       ILD_TRANSPARENT | (n->state & TVIS_OVERLAYMASK) | (look.lit ? ILD_SELECTED : 0));
}

// Expects the normal font in the DC and puts it back after a bold label, because the next row
// relies on it. The background is filled only where it differs from the tree's, which PaintTree
// has already painted.
void PaintLabel(HWND h, TreeState& st, HDC dc, Node* n, const RowLook& look, HFONT normalFont, int right) {
    const Parts& p = look.parts;
    const DWORD style = Style(h);
    RECT label{p.labelX, p.top, p.labelRight, p.bottom};
    // Full-row selection reaches the right edge only without TVS_HASLINES.
    if ((style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES)) label.right = right;
    if (look.textBk != Bk(st)) {
        HBRUSH lb = CreateSolidBrush(look.textBk);
        FillRect(dc, &label, lb);
        DeleteObject(lb);
    }
    SetTextColor(dc, look.text);
    if (n->state & TVIS_BOLD) SelectObject(dc, BoldFont(st, dc));
    RECT t{label.left + kLabelPad, label.top, label.right - kLabelPad, label.bottom};
    const std::wstring& text = look.shown.text;
    DrawTextW(dc, text.c_str(), (int)text.size(), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    if (n->state & TVIS_BOLD) SelectObject(dc, normalFont);
    if (look.selected && st.focused) DrawFocusRect(dc, &label);
}

// What became of a row: the next one follows, the rows stop (the parent
// changed the tree), or the parent destroyed the tree.
enum class RowPainted { Next, Stop, Gone };

// The same NMTVCUSTOMDRAW goes to the parent and back, so colours it changes there reach the
// caller. n must be valid on entry and may be gone on return.
Sent ItemCustomDraw(HWND h, HDC dc, DWORD stage, const RECT& rc, Node* n, UINT itemState, NMTVCUSTOMDRAW* cd) {
    cd->nmcd.dwDrawStage = stage;
    cd->nmcd.hdc = dc;
    cd->nmcd.rc = rc;
    cd->nmcd.dwItemSpec = (DWORD_PTR)n;
    cd->nmcd.uItemState = itemState;
    cd->nmcd.lItemlParam = n->lParam;
    cd->iLevel = Level(n);
    return Notify(h, NM_CUSTOMDRAW, &cd->nmcd.hdr);
}

// One row with the item stages of custom drawing.
RowPainted PaintRow(HWND h, TreeState& st, HDC dc, int row, Node* n, LRESULT want, HFONT normalFont, int right) {
    Asked<ShownItem> shown = Ask(h, st, n, TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN);
    if (!shown.alive) return RowPainted::Gone;
    if (!Valid(st, (HTREEITEM)n)) return RowPainted::Stop;
    RowLook look = LookOf(h, st, n, row, shown.value);
    const RECT rowRect{0, look.parts.top, right, look.parts.bottom};
    LRESULT itemWant = CDRF_DODEFAULT;
    if (want & CDRF_NOTIFYITEMDRAW) {
        const bool enabled = IsWindowEnabled(h);
        NMTVCUSTOMDRAW icd{};
        icd.clrText = look.text;
        icd.clrTextBk = look.textBk;
        const UINT itemState = (look.selected ? CDIS_SELECTED : 0) | (look.selected && st.focused ? CDIS_FOCUS : 0) |
                               (n == st.hot ? CDIS_HOT : 0) | (enabled ? 0 : CDIS_DISABLED);
        Sent asked = ItemCustomDraw(h, dc, CDDS_ITEMPREPAINT, rowRect, n, itemState, &icd);
        if (!asked.alive) return RowPainted::Gone;
        itemWant = asked.result;
        if (!Valid(st, (HTREEITEM)n)) return RowPainted::Stop;
        // A row the parent draws itself gets no CDDS_ITEMPOSTPAINT, even if the answer asks for
        // it.
        if (itemWant & CDRF_SKIPDEFAULT) return RowPainted::Next;
        look.text = icd.clrText;
        look.textBk = icd.clrTextBk;
    }
    const DWORD style = Style(h);
    const bool atRoot = Level(n) == 0;
    if ((style & TVS_HASLINES) && (!atRoot || RootLines(h))) PaintLines(h, st, dc, n, look.parts);
    if ((style & TVS_HASBUTTONS) && (!atRoot || RootLines(h)) && look.shown.kids) PaintButton(st, dc, n, look.parts);
    PaintImages(st, dc, n, look);
    PaintLabel(h, st, dc, n, look, normalFont, right);
    if (!(itemWant & CDRF_NOTIFYPOSTPAINT)) return RowPainted::Next;
    NMTVCUSTOMDRAW icd{};
    return ItemCustomDraw(h, dc, CDDS_ITEMPOSTPAINT, rowRect, n, 0, &icd).alive ? RowPainted::Next : RowPainted::Gone;
}

// The rows shown; false when the parent destroyed the tree.
[[nodiscard]] bool PaintRows(HWND h, TreeState& st, HDC dc, LRESULT want, HFONT normalFont, const RECT& rc) {
    std::vector<Node*> vis = Visible(st);
    const int ih = ItemHeight(h, st);
    for (int row = st.top; row < (int)vis.size(); ++row) {
        if ((row - st.top) * ih >= rc.bottom) break;
        Node* n = vis[(size_t)row];
        if (!Valid(st, (HTREEITEM)n)) break;
        RowPainted painted = PaintRow(h, st, dc, row, n, want, normalFont, rc.right);
        if (painted == RowPainted::Gone) return false;
        if (painted == RowPainted::Stop) break;
    }
    return true;
}

Sent TreeCustomDraw(HWND h, HDC dc, DWORD stage, const RECT& rc) {
    NMTVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = rc;
    return Notify(h, NM_CUSTOMDRAW, &cd.nmcd.hdr);
}

// Takes only the window and a DC, and so serves both WM_PAINT and WM_PRINTCLIENT. It fills the
// whole client area, which WM_ERASEBKGND leaves to it.
void PaintTree(HWND h, HDC dc) {
    TreeState* st = FindTree(h);
    if (!st) return;
    RECT rc;
    GetClientRect(h, &rc);
    Sent asked = TreeCustomDraw(h, dc, CDDS_PREPAINT, rc);
    if (!asked.alive) return;
    const LRESULT want = asked.result;
    if (want & CDRF_SKIPDEFAULT) return;
    HBRUSH bk = CreateSolidBrush(Bk(*st));
    FillRect(dc, &rc, bk);
    DeleteObject(bk);
    HGDIOBJ oldFont = st->font ? SelectObject(dc, st->font) : nullptr;
    HFONT normalFont = (HFONT)GetCurrentObject(dc, OBJ_FONT);
    SetBkMode(dc, TRANSPARENT);
    const bool alive = PaintRows(h, *st, dc, want, normalFont, rc);
    // Also done when the tree is gone: the DC belongs to the caller and should leave with the font
    // it came with. `st` itself is not read from here on.
    if (oldFont) SelectObject(dc, oldFont);
    if (alive && (want & CDRF_NOTIFYPOSTPAINT)) (void)TreeCustomDraw(h, dc, CDDS_POSTPAINT, rc);
}

// ---------------------------------------------------------------- label editing
LRESULT CALLBACK TreeLabelEditSubclass(HWND e, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    switch (msg) {
    case WM_GETDLGCODE:
        // Without this a dialog would take Return and Escape for its default and cancel buttons,
        // and the editor would not see them.
        return DefSubclassProc(e, msg, w, l) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (w == VK_RETURN || w == VK_ESCAPE) {
            (void)EndEdit(GetParent(e), w == VK_ESCAPE);
            // EndEdit has normally destroyed this window by now, so the message must not be passed
            // on to it.
            return 0;
        }
        break;
    case WM_CHAR:
        // The characters of these two keys are swallowed, since a single-line edit box answers
        // them with a beep.
        if (w == L'\r' || w == 27) return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(e, TreeLabelEditSubclass, 0);
        break;
    }
    return DefSubclassProc(e, msg, w, l);
}

// Ends label editing: the parent decides whether the typed text becomes
// the label. False when the parent destroyed the tree.
bool EndEdit(HWND h, bool cancel) {
    TreeState* st = FindTree(h);
    if (!st || !st->edit) return true;
    const HWND e = st->edit;
    Node* n = st->editing;
    st->edit = nullptr;
    st->editing = nullptr;
    std::wstring text = tavctl::WindowText(e);
    const bool hadFocus = GetFocus() == e;
    if (n && Valid(*st, (HTREEITEM)n)) {
        NMTVDISPINFOW di{};
        di.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT;
        di.item.hItem = (HTREEITEM)n;
        di.item.state = n->state;
        di.item.lParam = n->lParam;
        // A null text tells the parent that the editing was cancelled; its answer is then ignored.
        di.item.pszText = cancel ? nullptr : text.data();
        di.item.cchTextMax = cancel ? 0 : (int)text.size() + 1;
        Sent keep = Notify(h, TVN_ENDLABELEDITW, &di.hdr);
        // The editor is a child window and was destroyed together with the tree, so nothing is
        // left to clean up.
        if (!keep.alive) return false;
        if (!cancel && keep.result && Valid(*st, (HTREEITEM)n)) {
            n->text = text;
            n->textCallback = false;
            n->width = -1;
        }
    }
    // The editor going and the focus coming back tell the parent too.
    DestroyWindow(e);
    if (hadFocus && IsWindow(h)) SetFocus(h);
    if (!IsWindow(h)) return false;
    Changed(h, *st);
    return true;
}

// TVN_BEGINLABELEDIT: whether the parent lets n's label be edited (and the
// tree and the item are still there).
bool MayEdit(HWND h, TreeState& st, Node* n, std::wstring text) {
    NMTVDISPINFOW di{};
    di.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT;
    di.item.hItem = (HTREEITEM)n;
    di.item.state = n->state;
    di.item.lParam = n->lParam;
    di.item.pszText = text.data();
    di.item.cchTextMax = (int)text.size() + 1;
    Sent asked = Notify(h, TVN_BEGINLABELEDITW, &di.hdr);
    return asked.alive && !asked.result && Valid(st, (HTREEITEM)n);
}

// The editor over n's label; making a child tells the tree's parent, which
// may destroy the tree or the item: null then.
HWND MakeEditor(HWND h, TreeState& st, Node* n, const std::wstring& text) {
    std::vector<Node*> vis = Visible(st);
    Parts p = PartsOf(h, st, n, RowOf(vis, n), text);
    RECT rc;
    GetClientRect(h, &rc);
    // Leaves room to type: at least 40 pixels past the label and 80 from its start, but not beyond
    // the client area. Label 38 to 90 gives max(130, 118) = 130, or 120 in a client area of that
    // width.
    int right = std::min((int)rc.right, std::max(p.labelRight + 40, p.labelX + 80));
    HWND e = CreateWindowExW(0, L"Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                             p.labelX - 1, p.top - 1, right - p.labelX + 2, p.bottom - p.top + 2, h, nullptr, nullptr,
                             nullptr);
    if (!e || !IsWindow(h)) return nullptr;
    if (!Valid(st, (HTREEITEM)n)) {
        DestroyWindow(e);
        return nullptr;
    }
    if (st.font) SendMessageW(e, WM_SETFONT, (WPARAM)st.font, FALSE);
    SetWindowSubclass(e, TreeLabelEditSubclass, 0, 0);
    // Recorded only after creation succeeded and the item was checked, so notifications sent while
    // the window is being made do not find a half-ready editor.
    st.edit = e;
    st.editing = n;
    return e;
}

// Null when the item is gone, the parent refuses or the window cannot be made. Each step may tell
// the parent, so the item is checked again between them. Scrolling comes before the editor is
// created, because the editor is placed by the row's position at that time.
HWND BeginEdit(HWND h, TreeState& st, Node* n) {
    if (!Valid(st, (HTREEITEM)n)) return nullptr;
    if (st.edit && !EndEdit(h, false)) return nullptr;
    if (!Valid(st, (HTREEITEM)n) || !EnsureVisible(h, st, n, nullptr) || !Valid(st, (HTREEITEM)n)) return nullptr;
    Asked<ShownItem> shown = Ask(h, st, n, TVIF_TEXT);
    if (!shown.alive || !Valid(st, (HTREEITEM)n) || !MayEdit(h, st, n, shown.value.text)) return nullptr;
    HWND e = MakeEditor(h, st, n, shown.value.text);
    if (!e) return nullptr;
    SendMessageW(e, EM_SETSEL, 0, -1);
    SetFocus(e);
    return e;
}

// ---------------------------------------------------------------- input
// `*` expands the caret's whole branch.
void ExpandBranch(HWND h, TreeState& st, Node* n) {
    std::vector<Node*> todo{n};
    while (!todo.empty()) {
        Node* k = todo.back();
        todo.pop_back();
        if (!Valid(st, (HTREEITEM)k)) continue;
        if (!Expand(h, st, k, TVE_EXPAND, true).alive) return;
        if (!Valid(st, (HTREEITEM)k)) continue;
        for (Node* c : k->kids) todo.push_back(c);
    }
}

void Key(HWND h, TreeState& st, WPARAM vk) {
    std::vector<Node*> vis = Visible(st);
    if (vis.empty()) return;
    int row = st.caret ? RowOf(vis, st.caret) : -1;
    Node* n = st.caret;
    // A page is one row less than fits, so one row of the old view remains as a landmark.
    const int page = std::max(1, VisibleRows(h, st) - 1);
    auto go = [&](int r) { (void)Select(h, st, vis[(size_t)std::clamp(r, 0, (int)vis.size() - 1)], TVC_BYKEYBOARD); };
    // With no caret, or one hidden in a collapsed branch, the key only selects the first row.
    // Return is exempt, as it merely notifies; the cases below may therefore rely on a caret.
    if (row < 0 && vk != VK_RETURN) {
        go(0);
        return;
    }
    switch (vk) {
    case VK_UP: go(row - 1); break;
    case VK_DOWN: go(row + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go((int)vis.size() - 1); break;
    case VK_PRIOR: go(row - page); break;
    case VK_NEXT: go(row + page); break;
    case VK_LEFT:
        // Left closes an open branch first and goes to the parent only on the next press. Right
        // mirrors this: it opens the branch, then goes to the first child.
        if (n->state & TVIS_EXPANDED)
            (void)Expand(h, st, n, TVE_COLLAPSE, true);
        else if (n->parent != &st.root)
            (void)Select(h, st, n->parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!(n->state & TVIS_EXPANDED))
            (void)Expand(h, st, n, TVE_EXPAND, true);
        else if (!n->kids.empty())
            (void)Select(h, st, n->kids.front(), TVC_BYKEYBOARD);
        break;
    case VK_ADD: (void)Expand(h, st, n, TVE_EXPAND, true); break;
    case VK_SUBTRACT: (void)Expand(h, st, n, TVE_COLLAPSE, true); break;
    case VK_MULTIPLY: ExpandBranch(h, st, n); break;
    case VK_BACK:
        if (n->parent != &st.root) (void)Select(h, st, n->parent, TVC_BYKEYBOARD);
        break;
    case VK_RETURN: (void)Notify(h, NM_RETURN); break;
    case VK_F2:
        if (Style(h) & TVS_EDITLABELS) BeginEdit(h, st, n);
        break;
    }
}

// Typing selects the next visible item whose text starts with what was typed lately.
void Type(HWND h, TreeState& st, wchar_t ch) {
    if (ch < L' ') return;
    const tavctl::TypeAhead::Key typed = st.typeAhead.Add(ch);
    std::vector<Node*> vis = Visible(st);
    if (vis.empty()) return;
    int from = st.caret ? RowOf(vis, st.caret) : -1;
    // With `typed.next` the search starts below the caret, otherwise on the caret itself, so a
    // longer prefix may stay where it is. It wraps around: with 5 rows and the caret on row 3, the
    // order is 4, 0, 1, 2, 3.
    int start = typed.next ? from + 1 : std::max(0, from);
    const std::wstring& key = typed.text;
    for (size_t k = 0; k < vis.size(); ++k) {
        Node* n = vis[(size_t)((size_t)std::max(0, start) + k) % vis.size()];
        if (!Valid(st, (HTREEITEM)n)) continue;  // the parent deleted it while asked for another text
        Asked<ShownItem> shown = Ask(h, st, n, TVIF_TEXT);
        if (!shown.alive || !Valid(st, (HTREEITEM)n)) return;
        const std::wstring& text = shown.value.text;
        if (text.size() >= key.size() && _wcsnicmp(text.c_str(), key.c_str(), key.size()) == 0) {
            (void)Select(h, st, n, TVC_BYKEYBOARD);
            return;
        }
    }
}

// ---------------------------------------------------------------- item queries
// TVM_GETNEXTITEM: the item `code` names, from `from` where it needs one.
Node* NextItem(TreeState& st, UINT code, HTREEITEM from) {
    Node* n = Valid(st, from);
    auto first = [](Node* p) { return p->kids.empty() ? nullptr : p->kids.front(); };
    switch (code) {
    case TVGN_ROOT: return first(&st.root);
    case TVGN_CARET: return st.caret;
    case TVGN_DROPHILITE: return st.drop;
    // A null handle or TVI_ROOT stands for the top level, but a stale handle does not.
    case TVGN_CHILD: return n ? first(n) : (!from || from == TVI_ROOT) ? first(&st.root) : nullptr;
    case TVGN_PARENT: return n && n->parent != &st.root ? n->parent : nullptr;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!n) return nullptr;
        auto& sib = n->parent->kids;
        auto pos = std::find(sib.begin(), sib.end(), n);
        if (code == TVGN_NEXT) return pos + 1 != sib.end() ? *(pos + 1) : nullptr;
        return pos != sib.begin() ? *(pos - 1) : nullptr;
    }
    case TVGN_FIRSTVISIBLE: {
        std::vector<Node*> vis = Visible(st);
        return st.top < (int)vis.size() ? vis[(size_t)st.top] : nullptr;
    }
    case TVGN_LASTVISIBLE: {
        std::vector<Node*> vis = Visible(st);
        return vis.empty() ? nullptr : vis.back();
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        if (!n) return nullptr;
        std::vector<Node*> vis = Visible(st);
        int row = RowOf(vis, n);
        if (row < 0) return nullptr;
        row += code == TVGN_NEXTVISIBLE ? 1 : -1;
        return row >= 0 && row < (int)vis.size() ? vis[(size_t)row] : nullptr;
    }
    }
    return nullptr;
}

// TVM_SELECTITEM: makes `item` the caret, the drop target or the first row shown.
BOOL SelectItem(HWND h, TreeState& st, UINT code, HTREEITEM item) {
    Node* n = item ? Valid(st, item) : nullptr;
    if (item && !n) return FALSE;
    switch (code) {
    case TVGN_CARET: return Select(h, st, n, TVC_UNKNOWN).ok;
    case TVGN_DROPHILITE:
        if (st.drop) st.drop->state &= ~TVIS_DROPHILITED;
        st.drop = n;
        if (n) n->state |= TVIS_DROPHILITED;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case TVGN_FIRSTVISIBLE: {
        if (!n) return FALSE;
        bool dummy = false;
        if (!EnsureVisible(h, st, n, &dummy)) return FALSE;
        if (!Valid(st, (HTREEITEM)n)) return TRUE;
        int row = RowOf(Visible(st), n);
        // EnsureVisible may have left the row anywhere in the view, so this puts it on top as far
        // as the range allows: of 20 rows with a page of 10, row 15 leaves the top at 10.
        if (row >= 0) (void)ScrollTo(h, st, row);
        return TRUE;
    }
    }
    return FALSE;
}

// TVM_GETITEMW: the fields `it->mask` asks for, callbacks answered by the parent.
BOOL GetItem(HWND h, TreeState& st, TVITEMW* it) {
    if (!it) return FALSE;
    Node* n = Valid(st, it->hItem);
    if (!n) return FALSE;
    const UINT m = it->mask;
    Asked<ShownItem> asked = Ask(h, st, n, m & (TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN));
    if (!asked.alive || !Valid(st, it->hItem)) return FALSE;
    const ShownItem& s = asked.value;
    if (m & TVIF_TEXT) CopyText(s.text, it);
    if (m & TVIF_IMAGE) it->iImage = s.image;
    if (m & TVIF_SELECTEDIMAGE) it->iSelectedImage = s.selImage;
    if (m & TVIF_PARAM) it->lParam = n->lParam;
    // A zero stateMask is taken as a request for every state bit.
    if (m & TVIF_STATE) it->state = n->state & (it->stateMask ? it->stateMask : 0xFFFF);
    if (m & TVIF_CHILDREN) it->cChildren = s.kids ? 1 : 0;
    if (m & TVIF_INTEGRAL) ((TVITEMEXW*)it)->iIntegral = n->integral;
    if (m & TVIF_EXPANDEDIMAGE) ((TVITEMEXW*)it)->iExpandedImage = n->expImage;
    return TRUE;
}

// TVM_SETITEMW: collapsing the caret's branch this way selects the branch.
BOOL SetItem(HWND h, TreeState& st, const TVITEMW* it) {
    if (!it) return FALSE;
    Node* n = Valid(st, it->hItem);
    if (!n) return FALSE;
    const bool wasExpanded = (n->state & TVIS_EXPANDED) != 0;
    ApplyItem(n, it, (it->mask & (TVIF_INTEGRAL | TVIF_EXPANDEDIMAGE)) != 0);
    const bool collapsed = wasExpanded && !(n->state & TVIS_EXPANDED);
    if (collapsed && st.caret && IsAncestor(n, st.caret) && !Select(h, st, n, TVC_UNKNOWN).alive) return TRUE;
    Changed(h, st);
    return TRUE;
}

// TVM_GETITEMRECT: the row, or only the label's part of it.
BOOL GetItemRect(HWND h, TreeState& st, bool label, RECT* r) {
    if (!r) return FALSE;
    // The caller passes the item's handle in the first bytes of the rectangle, so it has to be
    // read before the result is written there.
    Node* n = Valid(st, *(HTREEITEM*)r);
    if (!n) return FALSE;
    int row = RowOf(Visible(st), n);
    // An item under a collapsed branch has no row and fails. One that is merely scrolled away
    // succeeds with coordinates outside the client area: row 2 with top 5 and rows of 16 starts at
    // -48.
    if (row < 0) return FALSE;
    Asked<ShownItem> s = Ask(h, st, n, TVIF_TEXT);
    if (!s.alive || !Valid(st, (HTREEITEM)n)) return FALSE;
    Parts p = PartsOf(h, st, n, row, s.value.text);
    RECT rc;
    GetClientRect(h, &rc);
    *r = label ? RECT{p.labelX, p.top, p.labelRight, p.bottom} : RECT{0, p.top, rc.right, p.bottom};
    return TRUE;
}

// ---------------------------------------------------------------- window messages
void OnTreeDestroy(HWND h, TreeState& st) {
    if (!DeleteTree(h, st, &st.root)) return;
    if (st.bold) DeleteObject(st.bold);
    st.bold = nullptr;
}

void OnTreeSetFont(HWND h, TreeState& st, HFONT font) {
    st.font = font;
    // All measured widths belong to the old font. Row height and scroll range follow through
    // Changed.
    for (Node* n : st.alive) n->width = -1;
    Changed(h, st);
}

void OnTreeFocus(HWND h, TreeState& st, bool gained) {
    st.focused = gained;
    InvalidateRect(h, nullptr, TRUE);
    if (gained) TellReaderOfCaret(h, st);
    (void)Notify(h, gained ? NM_SETFOCUS : NM_KILLFOCUS);
}

// The parent hears of the key first (TVN_KEYDOWN); +, - and * leave their characters unused.
void OnTreeKeyDown(HWND h, TreeState& st, WPARAM vk, LPARAM l) {
    NMTVKEYDOWN kd{};
    kd.wVKey = (WORD)vk;
    kd.flags = (UINT)HIWORD(l);
    if (!Notify(h, TVN_KEYDOWN, &kd.hdr).alive) return;
    // Set before Key runs, because Key may notify and the tree may be gone when it returns. The
    // WM_CHAR of the same key press then finds the flag and clears it.
    st.eatChar = vk == VK_ADD || vk == VK_SUBTRACT || vk == VK_MULTIPLY;
    Key(h, st, vk);
}

void OnTreeChar(HWND h, TreeState& st, wchar_t ch) {
    if (st.eatChar)
        st.eatChar = false;
    else
        Type(h, st, ch);
}

// A slow second click on the caret's label starts editing it.
bool OnTreeTimer(HWND h, TreeState& st, UINT_PTR id) {
    if (id != kTimerEdit) return false;
    // Windows timers repeat; this one is meant to fire once per click.
    KillTimer(h, kTimerEdit);
    Node* n = st.clickedCaret;
    st.clickedCaret = nullptr;
    // The caret may have moved, or the item been deleted, since the click. The pointer is compared
    // and looked up before it is used.
    if (n && n == st.caret && Valid(st, (HTREEITEM)n)) BeginEdit(h, st, n);
    return true;
}

void OnTreeCommand(HWND h, TreeState& st, HWND from, WORD code) {
    // Losing the focus ends the editing as Return does: the text is offered to the parent, not
    // dropped.
    if (st.edit && from == st.edit && code == EN_KILLFOCUS) (void)EndEdit(h, false);
}

// A click on the row selects it (on the caret's label: editing after a
// pause); on the button, or a double click, expands or collapses.
void ClickRow(HWND h, TreeState& st, Node* n, UINT flags) {
    // Worked out before Select, which makes n the caret: the first click on another item only
    // selects it, and a click on it after that starts the pause.
    const bool again = n == st.caret && (flags & TVHT_ONITEMLABEL) && (Style(h) & TVS_EDITLABELS);
    if (!Select(h, st, n, TVC_BYMOUSE).alive || !again) return;
    st.clickedCaret = n;
    // The pause is the double-click time, so a second click that makes a double click arrives
    // first and DoubleClickRow stops the timer.
    SetTimer(h, kTimerEdit, GetDoubleClickTime(), nullptr);
}

void DoubleClickRow(HWND h, TreeState& st, Node* n, bool onRow) {
    // The release that follows sends no NM_CLICK, since NM_DBLCLK has covered this click. A
    // nonzero answer to it keeps the branch as it is.
    st.leftDown = false;
    st.clickedCaret = nullptr;
    KillTimer(h, kTimerEdit);
    Sent asked = Notify(h, NM_DBLCLK);
    if (asked.alive && !asked.result && onRow && Valid(st, (HTREEITEM)n)) (void)Expand(h, st, n, TVE_TOGGLE, true);
}

void OnTreeLButtonDown(HWND h, TreeState& st, POINT pt, bool dbl) {
    // Taking the focus tells the parent (NM_SETFOCUS), which may destroy the tree.
    if (GetFocus() != h) SetFocus(h);
    if (!IsWindow(h)) return;
    UINT flags = 0;
    Asked<Node*> hit = HitTest(h, st, pt, &flags);
    if (!hit.alive) return;
    // Set before looking for an item, so a click on empty space is reported with NM_CLICK as well.
    st.leftDown = true;
    Node* n = hit.value;
    if (!n) return;
    const bool onRow = (flags & TVHT_ONITEM) ||
                       ((Style(h) & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)));
    // The button comes before the double-click test, so quick clicks on it toggle the branch each
    // time.
    if (flags & TVHT_ONITEMBUTTON)
        (void)Expand(h, st, n, TVE_TOGGLE, true);
    else if (dbl)
        DoubleClickRow(h, st, n, onRow);
    else if (onRow)
        ClickRow(h, st, n, flags);
}

void OnTreeLButtonUp(HWND h, TreeState& st) {
    if (!st.leftDown) return;
    st.leftDown = false;
    (void)Notify(h, NM_CLICK);
}

// Not handled by the parent: the context menu request goes its usual way.
void OnTreeRButtonUp(HWND h, POINT pt) {
    Sent asked = Notify(h, NM_RCLICK);
    if (!asked.alive || asked.result) return;
    ClientToScreen(h, &pt);
    // WM_CONTEXTMENU carries screen coordinates, unlike the button message, hence the conversion
    // above.
    SendMessageW(h, WM_CONTEXTMENU, (WPARAM)h, MAKELPARAM(pt.x, pt.y));
}

// TVS_TRACKSELECT: the item under the mouse is hot.
void OnTreeMouseMove(HWND h, TreeState& st, POINT pt) {
    if (!(Style(h) & TVS_TRACKSELECT)) return;
    UINT flags = 0;
    Asked<Node*> hit = HitTest(h, st, pt, &flags);
    if (!hit.alive) return;
    Node* n = (flags & TVHT_ONITEM) ? hit.value : nullptr;
    // Mouse moves come often; only a change of the hot item costs a redraw.
    if (st.hot == n) return;
    st.hot = n;
    InvalidateRect(h, nullptr, TRUE);
}

void OnTreeHScroll(HWND h, TreeState& st, WPARAM w) {
    RECT rc;
    GetClientRect(h, &rc);
    int left = 0;
    // The content width is not known here, so a very large limit is passed; UpdateScroll later
    // clamps `left` to the widest row.
    if (!tavctl::ScrollRequest(h, SB_HORZ, w, st.left, st.indent, rc.right, 1 << 30, &left)) return;
    if (st.edit && !EndEdit(h, false)) return;
    st.left = std::max(0, left);
    Changed(h, st);
}

void OnTreeVScroll(HWND h, TreeState& st, WPARAM w) {
    int top = 0;
    const int page = std::max(1, VisibleRows(h, st));
    if (tavctl::ScrollRequest(h, SB_VERT, w, st.top, 1, page, (int)Visible(st).size(), &top))
        (void)ScrollTo(h, st, top);
}

void OnTreeWheel(HWND h, TreeState& st, int delta) {
    // A sum outside the range is fine, because ScrollTo clamps it.
    if (int lines = st.wheel.Lines(delta, VisibleRows(h, st))) (void)ScrollTo(h, st, st.top + lines);
}

// ---------------------------------------------------------------- tree messages (TVM_)
LRESULT OnExpand(HWND h, TreeState& st, UINT code, HTREEITEM item) {
    Node* n = Valid(st, item);
    return n ? Expand(h, st, n, code, false).ok : FALSE;
}

LRESULT OnSetIndent(HWND h, TreeState& st, int indent) {
    st.indent = std::max(0, indent);
    Changed(h, st);
    return 0;
}

HIMAGELIST* ImageListSlot(TreeState& st, WPARAM which) {
    return which == TVSIL_STATE ? &st.stateImages : which == TVSIL_NORMAL ? &st.normal : nullptr;
}

LRESULT OnGetImageList(TreeState& st, WPARAM which) {
    HIMAGELIST* slot = ImageListSlot(st, which);
    return slot ? (LRESULT)*slot : 0;
}

LRESULT OnSetImageList(HWND h, TreeState& st, WPARAM which, HIMAGELIST himl) {
    HIMAGELIST* slot = ImageListSlot(st, which);
    if (!slot) return 0;
    HIMAGELIST old = *slot;
    *slot = himl;
    // Row height and label positions depend on the image sizes, so the scroll range is worked out
    // again too. The old list goes back to the caller, who has to destroy it if it is no longer
    // needed.
    Changed(h, st);
    return (LRESULT)old;
}

LRESULT OnGetItemState(TreeState& st, HTREEITEM item, UINT mask) {
    Node* n = Valid(st, item);
    return n ? (LRESULT)(n->state & mask) : 0;
}

LRESULT OnHitTest(HWND h, TreeState& st, TVHITTESTINFO* hi) {
    if (!hi) return 0;
    Asked<Node*> hit = HitTest(h, st, hi->pt, &hi->flags);
    if (!hit.alive) return 0;
    hi->hItem = (HTREEITEM)hit.value;
    return (LRESULT)hi->hItem;
}

LRESULT OnSortChildren(HWND h, TreeState& st, bool recurse, HTREEITEM item) {
    Node* p = (!item || item == TVI_ROOT) ? &st.root : Valid(st, item);
    if (!p) return FALSE;
    if (SortKids(h, st, p, recurse, nullptr)) Changed(h, st);
    return TRUE;
}

LRESULT OnSortChildrenCB(HWND h, TreeState& st, bool recurse, const TVSORTCB* cb) {
    if (!cb) return FALSE;
    Node* p = (!cb->hParent || cb->hParent == TVI_ROOT) ? &st.root : Valid(st, cb->hParent);
    if (!p) return FALSE;
    // Without a comparison function SortKids compares the texts instead. False means the tree is
    // gone, so Changed must not run then.
    if (SortKids(h, st, p, recurse, cb)) Changed(h, st);
    return TRUE;
}

// TRUE when the rows scrolled without a branch having to open.
LRESULT OnEnsureVisible(HWND h, TreeState& st, HTREEITEM item) {
    Node* n = Valid(st, item);
    if (!n) return FALSE;
    int before = st.top;
    bool expanded = false;
    if (!EnsureVisible(h, st, n, &expanded)) return FALSE;
    return st.top != before && !expanded;
}

// A height of 0 or less goes back to the font's; an odd one is made even
// unless TVS_NONEVENHEIGHT.
LRESULT OnSetItemHeight(HWND h, TreeState& st, int height) {
    int old = ItemHeight(h, st);
    // Odd heights are rounded down here, 17 to 16, while ItemHeight rounds the font's up. A height
    // of 1 becomes 0, which ItemHeight treats like -1.
    st.itemHeight = height <= 0 ? -1 : ((height & 1) && !(Style(h) & TVS_NONEVENHEIGHT) ? height - 1 : height);
    Changed(h, st);
    return old;
}

LRESULT OnSetColor(HWND h, COLORREF& slot, COLORREF color) {
    COLORREF old = slot;
    slot = color;
    InvalidateRect(h, nullptr, TRUE);
    // The cast to LONG keeps an unset CLR_NONE equal to -1 when the result is 64 bits wide.
    return (LRESULT)(LONG)old;
}

LRESULT OnSetToolTips(TreeState& st, HWND tips) {
    HWND old = st.tips;
    st.tips = tips;
    return (LRESULT)old;
}

LRESULT OnSetScrollTime(TreeState& st, UINT ms) {
    UINT old = st.scrollTime;
    st.scrollTime = ms;
    return old;
}

LRESULT OnSetExtendedStyle(TreeState& st, DWORD mask, DWORD style) {
    DWORD old = st.exStyle;
    // Only bits in the mask change: 0x5 with mask 0x4 and style 0 becomes 0x1.
    st.exStyle = (st.exStyle & ~mask) | (style & mask);
    return old;
}

LRESULT OnEditLabel(HWND h, TreeState& st, HTREEITEM item) {
    Node* n = Valid(st, item);
    return n ? (LRESULT)BeginEdit(h, st, n) : 0;
}

LRESULT OnEndEditLabelNow(HWND h, TreeState& st, bool cancel) {
    if (!st.edit) return FALSE;
    (void)EndEdit(h, cancel);
    return TRUE;
}

// ---------------------------------------------------------------- the window procedure
LRESULT CALLBACK TreeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    TreeState* p = tavctl::ProcState<TreeState>(h, msg);
    if (!p) return DefWindowProcW(h, msg, w, l);
    TreeState& st = *p;
    switch (msg) {
    case WM_DESTROY: OnTreeDestroy(h, st); break;
    case WM_SETFONT: OnTreeSetFont(h, st, (HFONT)w); return 0;
    case WM_GETFONT: return (LRESULT)st.font;
    case WM_HSCROLL: OnTreeHScroll(h, st, w); return 0;
    case WM_VSCROLL: OnTreeVScroll(h, st, w); return 0;
    case WM_MOUSEWHEEL: OnTreeWheel(h, st, GET_WHEEL_DELTA_WPARAM(w)); return 0;
    case WM_SIZE: Changed(h, st); return 0;
    // Reports the background as erased, because PaintTree fills it; erasing here as well would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return tavctl::PaintWindow(h, PaintTree);
    case WM_PRINTCLIENT: PaintTree(h, (HDC)w); return 0;
    // Arrow keys and characters come to the tree, while Tab, Return and Escape stay with the
    // dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: OnTreeFocus(h, st, true); return 0;
    case WM_KILLFOCUS: OnTreeFocus(h, st, false); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_KEYDOWN: OnTreeKeyDown(h, st, w, l); return 0;
    case WM_CHAR: OnTreeChar(h, st, (wchar_t)w); return 0;
    case WM_TIMER:
        if (OnTreeTimer(h, st, (UINT_PTR)w)) return 0;
        break;
    case WM_COMMAND: OnTreeCommand(h, st, (HWND)l, HIWORD(w)); return 0;
    case WM_LBUTTONDOWN: OnTreeLButtonDown(h, st, tavctl::PointOf(l), false); return 0;
    case WM_LBUTTONDBLCLK: OnTreeLButtonDown(h, st, tavctl::PointOf(l), true); return 0;
    case WM_LBUTTONUP: OnTreeLButtonUp(h, st); return 0;
    case WM_RBUTTONDOWN:
        if (GetFocus() != h) SetFocus(h);
        return 0;
    case WM_RBUTTONUP: OnTreeRButtonUp(h, tavctl::PointOf(l)); return 0;
    case WM_RBUTTONDBLCLK: (void)Notify(h, NM_RDBLCLK); return 0;
    case WM_MOUSEMOVE: OnTreeMouseMove(h, st, tavctl::PointOf(l)); return 0;

    case TVM_INSERTITEMW: return (LRESULT)Insert(h, st, (const TVINSERTSTRUCTW*)l);
    case TVM_DELETEITEM: return Delete(h, st, (HTREEITEM)l);
    case TVM_EXPAND: return OnExpand(h, st, (UINT)w, (HTREEITEM)l);
    case TVM_GETITEMRECT: return GetItemRect(h, st, w != 0, (RECT*)l);
    case TVM_GETCOUNT: return (LRESULT)st.alive.size();
    case TVM_GETINDENT: return st.indent;
    case TVM_SETINDENT: return OnSetIndent(h, st, (int)w);
    case TVM_GETIMAGELIST: return OnGetImageList(st, w);
    case TVM_SETIMAGELIST: return OnSetImageList(h, st, w, (HIMAGELIST)l);
    case TVM_GETNEXTITEM: return (LRESULT)NextItem(st, (UINT)(w & 0xFF), (HTREEITEM)l);
    case TVM_SELECTITEM: return SelectItem(h, st, (UINT)(w & 0xFF), (HTREEITEM)l);
    case TVM_GETITEMW: return GetItem(h, st, (TVITEMW*)l);
    case TVM_SETITEMW: return SetItem(h, st, (const TVITEMW*)l);
    case TVM_GETITEMSTATE: return OnGetItemState(st, (HTREEITEM)w, (UINT)l);
    case TVM_GETVISIBLECOUNT: return VisibleRows(h, st);
    case TVM_HITTEST: return OnHitTest(h, st, (TVHITTESTINFO*)l);
    case TVM_SORTCHILDREN: return OnSortChildren(h, st, w != 0, (HTREEITEM)l);
    case TVM_SORTCHILDRENCB: return OnSortChildrenCB(h, st, w != 0, (const TVSORTCB*)l);
    case TVM_ENSUREVISIBLE: return OnEnsureVisible(h, st, (HTREEITEM)l);
    // The cast to short keeps -1 negative, which asks for the font's height again.
    case TVM_SETITEMHEIGHT: return OnSetItemHeight(h, st, (short)LOWORD(w));
    case TVM_GETITEMHEIGHT: return ItemHeight(h, st);
    case TVM_SETBKCOLOR: return OnSetColor(h, st.bk, (COLORREF)l);
    case TVM_GETBKCOLOR: return (LRESULT)(LONG)st.bk;
    case TVM_SETTEXTCOLOR: return OnSetColor(h, st.fg, (COLORREF)l);
    case TVM_GETTEXTCOLOR: return (LRESULT)(LONG)st.fg;
    case TVM_SETLINECOLOR: return OnSetColor(h, st.line, (COLORREF)l);
    case TVM_GETLINECOLOR: return (LRESULT)(LONG)st.line;
    case TVM_SETTOOLTIPS: return OnSetToolTips(st, (HWND)w);
    case TVM_GETTOOLTIPS: return (LRESULT)st.tips;
    case TVM_SETSCROLLTIME: return OnSetScrollTime(st, (UINT)w);
    case TVM_GETSCROLLTIME: return st.scrollTime;
    case TVM_SETEXTENDEDSTYLE: return OnSetExtendedStyle(st, (DWORD)w, (DWORD)l);
    case TVM_GETEXTENDEDSTYLE: return st.exStyle;
    case TVM_SETINSERTMARK: return TRUE;
    case TVM_GETEDITCONTROL: return (LRESULT)st.edit;
    case TVM_EDITLABELW: return OnEditLabel(h, st, (HTREEITEM)l);
    case TVM_ENDEDITLABELNOW: return OnEndEditLabelNow(h, st, w != 0);
    case TVM_CREATEDRAGIMAGE: return 0;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace
}  // namespace tavtree

namespace tavctl {

BOOL RegisterTreeView() { return RegisterControlClass(WC_TREEVIEWW, tavtree::TreeProc); }

}  // namespace tavctl
