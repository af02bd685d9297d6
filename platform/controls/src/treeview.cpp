// The "SysTreeView32" window class.
#include "controls/treeview.h"
#include "controls_internal.h"
#include "controls/typeahead.h"
#include "controls/wheel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct _TREEITEM {
    _TREEITEM* parent = nullptr;
    std::vector<_TREEITEM*> kids;
    std::wstring text;
    bool textCallback = false;
    int image = 0;
    int selImage = 0;
    int expImage = I_IMAGENONE;
    int childFlag = -2;  // TVIF_CHILDREN: 0, 1, I_CHILDRENCALLBACK; -2 = from the children it has
    UINT state = 0;
    LPARAM lParam = 0;
    int integral = 1;
    int width = -1;  // text width in the present font (-1: not measured)
};

namespace {

using Node = _TREEITEM;

constexpr int kDefaultIndent = 19;
constexpr int kButton = 9;  // side of the expand button
constexpr int kLabelPad = 2;
constexpr UINT_PTR kTimerEdit = 1;

struct TreeState {
    Node root;
    std::unordered_set<Node*> alive;
    Node* caret = nullptr;
    Node* drop = nullptr;
    Node* hot = nullptr;
    HIMAGELIST normal = nullptr;
    HIMAGELIST stateImages = nullptr;
    int indent = kDefaultIndent;
    int itemHeight = -1;  // -1: from the font and images
    COLORREF bk = CLR_NONE, fg = CLR_NONE, line = CLR_DEFAULT;
    HFONT font = nullptr;
    HFONT bold = nullptr;
    HFONT boldFrom = nullptr;
    bool focused = false;
    int top = 0;   // first row shown
    int left = 0;  // pixels scrolled to the right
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

tavctl::WindowStateTable<TreeState> TreeStates() { return {}; }
TreeState* FindTree(HWND h) { return tavctl::FindWindowState<TreeState>(h); }

using tavctl::Style;

Node* Valid(TreeState& st, HTREEITEM it) {
    Node* n = (Node*)it;
    return (n && st.alive.count(n)) ? n : nullptr;
}

int Level(const Node* n) {
    int l = -1;
    for (const Node* p = n; p && p->parent; p = p->parent) ++l;
    return l;
}

bool IsAncestor(const Node* a, const Node* n) {
    for (const Node* p = n ? n->parent : nullptr; p; p = p->parent)
        if (p == a) return true;
    return false;
}

// ---------------------------------------------------------------- notifications
using tavctl::Notify;

void Describe(const Node* n, TVITEMW* it) {
    it->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    it->hItem = (HTREEITEM)n;
    it->state = n ? n->state : 0;
    it->stateMask = 0xFFFF;
    it->lParam = n ? n->lParam : 0;
}

tavctl::Sent NotifyTree(HWND h, UINT code, UINT action, const Node* oldItem, const Node* newItem) {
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

bool AskChildren(HWND h, TreeState& st, Node* n) {
    if (!n->kids.empty()) return true;
    if (n->childFlag == -2 || n->childFlag == 0) return false;
    if (n->childFlag != I_CHILDRENCALLBACK) return true;
    NMTVDISPINFOW di{};
    di.item.mask = TVIF_CHILDREN;
    di.item.hItem = (HTREEITEM)n;
    di.item.state = n->state;
    di.item.lParam = n->lParam;
    if (!Notify(h, TVN_GETDISPINFOW, &di.hdr).alive || !Valid(st, (HTREEITEM)n)) return false;
    if (di.item.mask & TVIF_DI_SETITEM) n->childFlag = di.item.cChildren ? 1 : 0;
    return di.item.cChildren != 0;
}

ShownItem Ask(HWND h, TreeState& st, Node* n, UINT want) {
    ShownItem s{n->text, n->image, n->selImage, false};
    UINT mask = 0;
    if ((want & TVIF_TEXT) && n->textCallback) mask |= TVIF_TEXT;
    if ((want & TVIF_IMAGE) && n->image == I_IMAGECALLBACK) mask |= TVIF_IMAGE;
    if ((want & TVIF_SELECTEDIMAGE) && n->selImage == I_IMAGECALLBACK) mask |= TVIF_SELECTEDIMAGE;
    if (mask) {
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
        if (!Notify(h, TVN_GETDISPINFOW, &di.hdr).alive || !Valid(st, (HTREEITEM)n)) return s;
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
                n->width = -1;
            }
            if (mask & TVIF_IMAGE) n->image = s.image;
            if (mask & TVIF_SELECTEDIMAGE) n->selImage = s.selImage;
        }
    }
    if (want & TVIF_CHILDREN) s.kids = AskChildren(h, st, n);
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
        Node* k = n->kids[i++];
        out.push_back(k);
        if ((k->state & TVIS_EXPANDED) && !k->kids.empty()) stack.push_back({k, 0});
    }
    return out;
}

int RowOf(const std::vector<Node*>& vis, const Node* n) {
    auto it = std::find(vis.begin(), vis.end(), n);
    return it == vis.end() ? -1 : (int)(it - vis.begin());
}

HFONT BoldFont(TreeState& st, HDC dc) {
    HFONT base = st.font ? st.font : (HFONT)GetCurrentObject(dc, OBJ_FONT);
    return tavctl::CachedBoldFont(base, st.bold, st.boldFrom);
}

SIZE ImageSize(HIMAGELIST il) {
    int cx = 0, cy = 0;
    if (il) ImageList_GetIconSize(il, &cx, &cy);
    return SIZE{cx, cy};
}

int ItemHeight(HWND h, TreeState& st) {
    if (st.itemHeight > 0) return st.itemHeight;
    const TEXTMETRICW tm = tavctl::WindowFontMetrics(h, st.font);
    int hgt = std::max({(int)tm.tmHeight + 3, (int)ImageSize(st.normal).cy, (int)ImageSize(st.stateImages).cy});
    if ((hgt & 1) && !(Style(h) & TVS_NONEVENHEIGHT)) ++hgt;
    return hgt;
}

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

int TextWidth(HWND h, TreeState& st, Node* n, const std::wstring& text) {
    if (!n->textCallback && n->width >= 0) return n->width;
    HDC dc = GetDC(h);
    HGDIOBJ old = st.font ? SelectObject(dc, st.font) : nullptr;
    HGDIOBJ oldBold = (n->state & TVIS_BOLD) ? SelectObject(dc, BoldFont(st, dc)) : nullptr;
    SIZE sz{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &sz);
    if (oldBold) SelectObject(dc, oldBold);
    if (old) SelectObject(dc, old);
    ReleaseDC(h, dc);
    if (!n->textCallback) n->width = sz.cx;
    return sz.cx;
}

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

int VisibleRows(HWND h, TreeState& st) {
    RECT rc;
    GetClientRect(h, &rc);
    return std::max(0, (int)rc.bottom / std::max(1, ItemHeight(h, st)));
}

void UpdateScroll(HWND h, TreeState& st) {
    std::vector<Node*> vis = Visible(st);
    const int total = (int)vis.size();
    const int page = VisibleRows(h, st);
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
    si.nMax = std::max(0, total - 1);
    si.nPage = (UINT)std::max(1, page);
    si.nPos = st.top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void Changed(HWND h, TreeState& st) {
    UpdateScroll(h, st);
    InvalidateRect(h, nullptr, TRUE);
}

void EndEdit(HWND h, bool cancel);

void ScrollTo(HWND h, TreeState& state, int top) {
    if (state.edit && top != state.top) EndEdit(h, false);
    TreeState* st = FindTree(h);
    if (!st) return;
    int before = st->top;
    st->top = top;
    UpdateScroll(h, *st);
    if (st->top != before) InvalidateRect(h, nullptr, TRUE);
}

// ---------------------------------------------------------------- expanding and selecting
bool Select(HWND h, Node* n, UINT action);
void DeleteTree(HWND h, TreeState& st, Node* n);

// Expands, collapses or toggles. A person's action always tells the parent;
// the message tells it only until the item has been expanded once.
bool Expand(HWND h, Node* n, UINT code, bool byUser) {
    TreeState* st = FindTree(h);
    if (!st || !Valid(*st, (HTREEITEM)n)) return false;
    UINT op = code & TVE_TOGGLE;
    const bool expanded = (n->state & TVIS_EXPANDED) != 0;
    if (op == TVE_TOGGLE) op = expanded ? TVE_COLLAPSE : TVE_EXPAND;
    if (op == TVE_EXPAND) {
        if (expanded) return true;
        if (!AskChildren(h, *st, n)) return false;
    } else if (op == TVE_COLLAPSE) {
        if (!expanded && !(code & TVE_COLLAPSERESET)) return true;
    } else {
        return false;
    }
    const bool tell = byUser || !(n->state & TVIS_EXPANDEDONCE);
    if (tell) {
        tavctl::Sent asked = NotifyTree(h, TVN_ITEMEXPANDINGW, op, nullptr, n);
        if (!asked.alive || asked.result || !Valid(*st, (HTREEITEM)n)) return false;
    }
    if (op == TVE_EXPAND) {
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        n->state &= ~TVIS_EXPANDED;
        if (st->caret && IsAncestor(n, st->caret)) Select(h, n, TVC_UNKNOWN);
        st = FindTree(h);
        if (!st || !Valid(*st, (HTREEITEM)n)) return false;
        if (code & TVE_COLLAPSERESET) {
            n->state &= ~TVIS_EXPANDEDONCE;
            while (!n->kids.empty()) DeleteTree(h, *st, n->kids.back());
        }
    }
    Changed(h, *st);
    if (tell) (void)NotifyTree(h, TVN_ITEMEXPANDEDW, op, nullptr, n);
    return true;
}

void EnsureVisible(HWND h, TreeState& st, Node* n, bool* expanded) {
    for (Node* p = n->parent; p && p != &st.root; p = p->parent)
        if (!(p->state & TVIS_EXPANDED)) {
            Expand(h, p, TVE_EXPAND, false);
            if (expanded) *expanded = true;
        }
    TreeState* now = FindTree(h);
    if (!now || !Valid(*now, (HTREEITEM)n)) return;
    std::vector<Node*> vis = Visible(*now);
    int row = RowOf(vis, n);
    if (row < 0) return;
    int page = std::max(1, VisibleRows(h, *now));
    if (row < now->top)
        ScrollTo(h, *now, row);
    else if (row >= now->top + page)
        ScrollTo(h, *now, row - page + 1);
}

bool Select(HWND h, Node* n, UINT action) {
    TreeState* st = FindTree(h);
    if (!st) return false;
    if (n && !Valid(*st, (HTREEITEM)n)) return false;
    if (n == st->caret) {
        if (n) EnsureVisible(h, *st, n, nullptr);
        return true;
    }
    Node* old = st->caret;
    tavctl::Sent asked = NotifyTree(h, TVN_SELCHANGINGW, action, old, n);
    if (!asked.alive || asked.result || (n && !Valid(*st, (HTREEITEM)n))) return false;
    if (old && !Valid(*st, (HTREEITEM)old)) old = nullptr;
    if (old) old->state &= ~TVIS_SELECTED;
    if (n) n->state |= TVIS_SELECTED;
    st->caret = n;
    if (n) {
        if ((Style(h) & TVS_SINGLEEXPAND) && action != TVC_UNKNOWN) {
            if (old && !IsAncestor(old, n) && (old->state & TVIS_EXPANDED)) Expand(h, old, TVE_COLLAPSE, true);
            if (Valid(*st, (HTREEITEM)n) && !(n->state & TVIS_EXPANDED)) Expand(h, n, TVE_EXPAND, true);
        }
        st = FindTree(h);
        if (!st || !Valid(*st, (HTREEITEM)n)) return false;
        EnsureVisible(h, *st, n, nullptr);
    }
    InvalidateRect(h, nullptr, TRUE);
    (void)NotifyTree(h, TVN_SELCHANGEDW, action, old, n);
    return true;
}

// ---------------------------------------------------------------- items
void ApplyItem(Node* n, const TVITEMW* it, bool ex) {
    const UINT m = it->mask;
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
        n->state = (n->state & ~mask) | (it->state & mask);
    }
    if (ex) {
        auto* x = (const TVITEMEXW*)it;
        if (m & TVIF_INTEGRAL) n->integral = std::max(1, x->iIntegral);
        if (m & TVIF_EXPANDEDIMAGE) n->expImage = x->iExpandedImage;
    }
}

int CompareText(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()); }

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
        std::wstring key = Ask(h, st, node, 0).text;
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
    if (row >= 0 && row < st.top) ++st.top;
    Changed(h, st);
    return (HTREEITEM)node;
}

void DeleteTree(HWND h, TreeState& st, Node* n) {
    while (!n->kids.empty()) {
        Node* k = n->kids.back();
        DeleteTree(h, st, k);
    }
    if (n == &st.root) return;
    if (st.editing == n) {
        // The edit box goes without asking about a label that no longer exists.
        HWND e = st.edit;
        st.edit = nullptr;
        st.editing = nullptr;
        if (e) DestroyWindow(e);
    }
    NMTREEVIEWW nm{};
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = (HTREEITEM)n;
    nm.itemOld.lParam = n->lParam;
    (void)Notify(h, TVN_DELETEITEMW, &nm.hdr);
    auto& sib = n->parent->kids;
    sib.erase(std::remove(sib.begin(), sib.end(), n), sib.end());
    st.alive.erase(n);
    if (st.caret == n) st.caret = nullptr;
    if (st.drop == n) st.drop = nullptr;
    if (st.hot == n) st.hot = nullptr;
    delete n;
}

bool Delete(HWND h, TreeState& st, HTREEITEM it) {
    if (!it || it == TVI_ROOT) {
        st.caret = nullptr;
        DeleteTree(h, st, &st.root);
        st.top = 0;
        Changed(h, st);
        return true;
    }
    Node* n = Valid(st, it);
    if (!n) return false;
    // The caret leaves the branch first: to the next sibling, else the previous one, else the parent.
    if (st.caret && (st.caret == n || IsAncestor(n, st.caret))) {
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
        if (!NotifyTree(h, TVN_SELCHANGINGW, TVC_UNKNOWN, old, to).alive) return false;
        if (!Valid(st, it)) return true;
        old->state &= ~TVIS_SELECTED;
        st.caret = to;
        if (to) to->state |= TVIS_SELECTED;
        if (!NotifyTree(h, TVN_SELCHANGEDW, TVC_UNKNOWN, old, to).alive) return false;
        if (!Valid(st, it)) return true;
    }
    Node* parent = n->parent;
    DeleteTree(h, st, n);
    if (parent != &st.root && parent->kids.empty()) parent->state &= ~TVIS_EXPANDED;
    Changed(h, st);
    return true;
}

void SortKids(HWND h, TreeState& st, Node* parent, bool recurse, const TVSORTCB* cb) {
    auto& kids = parent->kids;
    if (cb && cb->lpfnCompare) {
        std::stable_sort(kids.begin(), kids.end(), [cb](Node* a, Node* b) {
            return cb->lpfnCompare(a->lParam, b->lParam, cb->lParam) < 0;
        });
    } else {
        std::vector<std::pair<std::wstring, Node*>> keyed;
        for (Node* k : kids) keyed.push_back({Ask(h, st, k, TVIF_TEXT).text, k});
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
        for (size_t i = 0; i < kids.size(); ++i) kids[i] = keyed[i].second;
    }
    if (recurse)
        for (Node* k : kids) SortKids(h, st, k, true, cb);
}

void CopyText(const std::wstring& s, TVITEMW* it) {
    if (!it->pszText || it->pszText == LPSTR_TEXTCALLBACKW || IS_INTRESOURCE(it->pszText) || it->cchTextMax <= 0)
        return;
    size_t n = std::min(s.size(), (size_t)it->cchTextMax - 1);
    std::copy(s.begin(), s.begin() + (ptrdiff_t)n, it->pszText);
    it->pszText[n] = 0;
}

// ---------------------------------------------------------------- hit testing
Node* HitTest(HWND h, TreeState& st, POINT pt, UINT* flags) {
    RECT rc;
    GetClientRect(h, &rc);
    UINT f = 0;
    if (pt.y < 0) f |= TVHT_ABOVE;
    if (pt.y >= rc.bottom) f |= TVHT_BELOW;
    if (pt.x < 0) f |= TVHT_TOLEFT;
    if (pt.x >= rc.right) f |= TVHT_TORIGHT;
    if (f) {
        if (flags) *flags = f;
        return nullptr;
    }
    std::vector<Node*> vis = Visible(st);
    const int row = st.top + pt.y / std::max(1, ItemHeight(h, st));
    if (row < 0 || row >= (int)vis.size()) {
        if (flags) *flags = TVHT_NOWHERE;
        return nullptr;
    }
    Node* n = vis[(size_t)row];
    ShownItem s = Ask(h, st, n, TVIF_TEXT);
    Parts p = PartsOf(h, st, n, row, s.text);
    const DWORD style = Style(h);
    const bool button = (style & TVS_HASBUTTONS) && (Level(n) > 0 || RootLines(h));
    if (pt.x < p.stateX) {
        f = (button && pt.x >= p.buttonX - kButton / 2 - 1 && pt.x <= p.buttonX + kButton / 2 + 1 &&
             AskChildren(h, st, n))
                ? TVHT_ONITEMBUTTON
                : TVHT_ONITEMINDENT;
    } else if (pt.x < p.imageX) {
        f = TVHT_ONITEMSTATEICON;
    } else if (pt.x < p.labelX) {
        f = TVHT_ONITEMICON;
    } else if (pt.x < p.labelRight) {
        f = TVHT_ONITEMLABEL;
    } else {
        f = TVHT_ONITEMRIGHT;
    }
    if (flags) *flags = f;
    return n;
}

// ---------------------------------------------------------------- painting
COLORREF Bk(const TreeState& st) { return st.bk != CLR_NONE ? st.bk : GetSysColor(COLOR_WINDOW); }
COLORREF Fg(const TreeState& st) { return st.fg != CLR_NONE ? st.fg : GetSysColor(COLOR_WINDOWTEXT); }
COLORREF LineColor(const TreeState& st) {
    return st.line != CLR_DEFAULT ? st.line : GetSysColor(COLOR_GRAYTEXT);
}

void DotV(HDC dc, int x, int y0, int y1, COLORREF c) {
    for (int y = y0 + ((y0 + x) & 1); y < y1; y += 2) SetPixel(dc, x, y, c);
}
void DotH(HDC dc, int x0, int x1, int y, COLORREF c) {
    for (int x = x0 + ((x0 + y) & 1); x < x1; x += 2) SetPixel(dc, x, y, c);
}

bool HasNextSibling(const Node* n) {
    const auto& sib = n->parent->kids;
    return !sib.empty() && sib.back() != n;
}

void PaintTree(HWND h, HDC dc) {
    TreeState* st = FindTree(h);
    if (!st) return;
    RECT rc;
    GetClientRect(h, &rc);
    const DWORD style = Style(h);
    const bool enabled = IsWindowEnabled(h);

    NMTVCUSTOMDRAW cd{};
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = rc;
    tavctl::Sent asked = Notify(h, NM_CUSTOMDRAW, &cd.nmcd.hdr);
    if (!asked.alive) return;
    const LRESULT want = asked.result;
    if (want & CDRF_SKIPDEFAULT) return;

    HBRUSH bk = CreateSolidBrush(Bk(*st));
    FillRect(dc, &rc, bk);
    DeleteObject(bk);
    HGDIOBJ oldFont = st->font ? SelectObject(dc, st->font) : nullptr;
    HFONT normalFont = (HFONT)GetCurrentObject(dc, OBJ_FONT);
    SetBkMode(dc, TRANSPARENT);

    std::vector<Node*> vis = Visible(*st);
    const int ih = ItemHeight(h, *st);
    const COLORREF lineColor = LineColor(*st);
    for (int row = st->top; row < (int)vis.size(); ++row) {
        if ((row - st->top) * ih >= rc.bottom) break;
        Node* n = vis[(size_t)row];
        if (!Valid(*st, (HTREEITEM)n)) break;
        ShownItem s = Ask(h, *st, n, TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN);
        st = FindTree(h);
        if (!st || !Valid(*st, (HTREEITEM)n)) break;
        Parts p = PartsOf(h, *st, n, row, s.text);
        const bool selected = (n->state & TVIS_SELECTED) != 0;
        const bool lit = (selected && (st->focused || (style & TVS_SHOWSELALWAYS))) || (n->state & TVIS_DROPHILITED);
        const bool active = (selected && st->focused) || (n->state & TVIS_DROPHILITED);
        COLORREF text = !enabled ? GetSysColor(COLOR_GRAYTEXT)
                        : active ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                        : n == st->hot ? GetSysColor(COLOR_HOTLIGHT)
                                       : Fg(*st);
        COLORREF textBk = active ? GetSysColor(COLOR_HIGHLIGHT) : lit ? GetSysColor(COLOR_BTNFACE) : Bk(*st);

        LRESULT itemWant = CDRF_DODEFAULT;
        RECT rowRect{0, p.top, rc.right, p.bottom};
        if (want & CDRF_NOTIFYITEMDRAW) {
            NMTVCUSTOMDRAW icd{};
            icd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            icd.nmcd.hdc = dc;
            icd.nmcd.rc = rowRect;
            icd.nmcd.dwItemSpec = (DWORD_PTR)n;
            icd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (selected && st->focused ? CDIS_FOCUS : 0) |
                                  (n == st->hot ? CDIS_HOT : 0) | (enabled ? 0 : CDIS_DISABLED);
            icd.nmcd.lItemlParam = n->lParam;
            icd.clrText = text;
            icd.clrTextBk = textBk;
            icd.iLevel = Level(n);
            tavctl::Sent asked = Notify(h, NM_CUSTOMDRAW, &icd.nmcd.hdr);
            if (!asked.alive) return;
            itemWant = asked.result;
            if (!Valid(*st, (HTREEITEM)n)) break;
            if (itemWant & CDRF_SKIPDEFAULT) continue;
            text = icd.clrText;
            textBk = icd.clrTextBk;
        }

        const int mid = (p.top + p.bottom) / 2;
        const bool atRoot = Level(n) == 0;
        if ((style & TVS_HASLINES) && (!atRoot || RootLines(h))) {
            // Lines of the ancestors that have more siblings below.
            for (Node* a = n->parent; a && a != &st->root; a = a->parent) {
                if (Level(a) == 0 && !RootLines(h)) break;
                if (HasNextSibling(a)) {
                    int ax = (Level(a) + (RootLines(h) ? 1 : 0)) * st->indent - st->indent / 2 - st->left;
                    DotV(dc, ax, p.top, p.bottom, lineColor);
                }
            }
            const bool first = n->parent == &st->root && n->parent->kids.front() == n;
            DotV(dc, p.buttonX, first ? mid : p.top, HasNextSibling(n) ? p.bottom : mid + 1, lineColor);
            DotH(dc, p.buttonX, p.stateX - 1, mid, lineColor);
        }
        if ((style & TVS_HASBUTTONS) && (!atRoot || RootLines(h)) && s.kids) {
            RECT b{p.buttonX - kButton / 2, mid - kButton / 2, p.buttonX + kButton / 2 + 1, mid + kButton / 2 + 1};
            HBRUSH wb = CreateSolidBrush(Bk(*st));
            FillRect(dc, &b, wb);
            DeleteObject(wb);
            HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
            FrameRect(dc, &b, frame);
            DeleteObject(frame);
            HBRUSH sign = CreateSolidBrush(Fg(*st));
            RECT minus{b.left + 2, mid, b.right - 2, mid + 1};
            FillRect(dc, &minus, sign);
            if (!(n->state & TVIS_EXPANDED)) {
                RECT plus{p.buttonX, b.top + 2, p.buttonX + 1, b.bottom - 2};
                FillRect(dc, &plus, sign);
            }
            DeleteObject(sign);
        }
        if (st->stateImages && (n->state & TVIS_STATEIMAGEMASK)) {
            int cy = ImageSize(st->stateImages).cy;
            ImageList_Draw(st->stateImages, (int)((n->state & TVIS_STATEIMAGEMASK) >> 12), dc, p.stateX,
                           mid - cy / 2, ILD_TRANSPARENT);
        }
        if (st->normal) {
            int img = selected ? s.selImage : s.image;
            if ((n->state & TVIS_EXPANDED) && n->expImage >= 0) img = n->expImage;
            int cy = ImageSize(st->normal).cy;
            if (img >= 0)
                ImageList_Draw(st->normal, img, dc, p.imageX, mid - cy / 2,
                               ILD_TRANSPARENT | (n->state & TVIS_OVERLAYMASK) | (lit ? ILD_SELECTED : 0));
        }
        RECT label{p.labelX, p.top, p.labelRight, p.bottom};
        if ((style & TVS_FULLROWSELECT) && !(style & TVS_HASLINES)) label.right = rc.right;
        if (textBk != Bk(*st)) {
            HBRUSH lb = CreateSolidBrush(textBk);
            FillRect(dc, &label, lb);
            DeleteObject(lb);
        }
        SetTextColor(dc, text);
        if (n->state & TVIS_BOLD) SelectObject(dc, BoldFont(*st, dc));
        RECT t{label.left + kLabelPad, label.top, label.right - kLabelPad, label.bottom};
        DrawTextW(dc, s.text.c_str(), (int)s.text.size(), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        if (n->state & TVIS_BOLD) SelectObject(dc, normalFont);
        if (selected && st->focused) DrawFocusRect(dc, &label);

        if (itemWant & CDRF_NOTIFYPOSTPAINT) {
            NMTVCUSTOMDRAW icd{};
            icd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
            icd.nmcd.hdc = dc;
            icd.nmcd.rc = rowRect;
            icd.nmcd.dwItemSpec = (DWORD_PTR)n;
            icd.nmcd.lItemlParam = n->lParam;
            icd.iLevel = Level(n);
            if (!Notify(h, NM_CUSTOMDRAW, &icd.nmcd.hdr).alive) return;
        }
    }
    if (oldFont) SelectObject(dc, oldFont);
    if (want & CDRF_NOTIFYPOSTPAINT) {
        NMTVCUSTOMDRAW pcd{};
        pcd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        pcd.nmcd.hdc = dc;
        pcd.nmcd.rc = rc;
        (void)Notify(h, NM_CUSTOMDRAW, &pcd.nmcd.hdr);
    }
}

// ---------------------------------------------------------------- label editing
void EndEdit(HWND h, bool cancel);

LRESULT CALLBACK TreeLabelEditSubclass(HWND e, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    switch (msg) {
    case WM_GETDLGCODE:
        return DefSubclassProc(e, msg, w, l) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (w == VK_RETURN || w == VK_ESCAPE) {
            EndEdit(GetParent(e), w == VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        if (w == L'\r' || w == 27) return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(e, TreeLabelEditSubclass, 0);
        break;
    }
    return DefSubclassProc(e, msg, w, l);
}

// Ends label editing: the parent decides whether the typed text becomes the label.
void EndEdit(HWND h, bool cancel) {
    TreeState* st = FindTree(h);
    if (!st || !st->edit) return;
    HWND e = st->edit;
    Node* n = st->editing;
    st->edit = nullptr;
    st->editing = nullptr;
    std::wstring text;
    int len = GetWindowTextLengthW(e);
    text.resize((size_t)len + 1);
    GetWindowTextW(e, text.data(), len + 1);
    text.resize((size_t)len);
    const bool hadFocus = GetFocus() == e;
    if (n && Valid(*st, (HTREEITEM)n)) {
        NMTVDISPINFOW di{};
        di.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT;
        di.item.hItem = (HTREEITEM)n;
        di.item.state = n->state;
        di.item.lParam = n->lParam;
        di.item.pszText = cancel ? nullptr : text.data();
        di.item.cchTextMax = cancel ? 0 : len + 1;
        tavctl::Sent keep = Notify(h, TVN_ENDLABELEDITW, &di.hdr);
        TreeState* now = keep.alive ? FindTree(h) : nullptr;
        if (!cancel && keep.result && now && Valid(*now, (HTREEITEM)n)) {
            n->text = text;
            n->textCallback = false;
            n->width = -1;
        }
    }
    DestroyWindow(e);
    if (hadFocus && IsWindow(h)) SetFocus(h);
    if (TreeState* now = FindTree(h)) Changed(h, *now);
}

HWND BeginEdit(HWND h, Node* n) {
    TreeState* st = FindTree(h);
    if (!st || !Valid(*st, (HTREEITEM)n)) return nullptr;
    if (st->edit) EndEdit(h, false);
    st = FindTree(h);
    if (!st || !Valid(*st, (HTREEITEM)n)) return nullptr;
    EnsureVisible(h, *st, n, nullptr);
    ShownItem s = Ask(h, *st, n, TVIF_TEXT);
    st = FindTree(h);
    if (!st || !Valid(*st, (HTREEITEM)n)) return nullptr;
    NMTVDISPINFOW di{};
    di.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT;
    di.item.hItem = (HTREEITEM)n;
    di.item.state = n->state;
    di.item.lParam = n->lParam;
    di.item.pszText = s.text.data();
    di.item.cchTextMax = (int)s.text.size() + 1;
    tavctl::Sent asked = Notify(h, TVN_BEGINLABELEDITW, &di.hdr);
    if (!asked.alive || asked.result || !Valid(*st, (HTREEITEM)n)) return nullptr;
    std::vector<Node*> vis = Visible(*st);
    Parts p = PartsOf(h, *st, n, RowOf(vis, n), s.text);
    RECT rc;
    GetClientRect(h, &rc);
    int right = std::min((int)rc.right, std::max(p.labelRight + 40, p.labelX + 80));
    HWND e = CreateWindowExW(0, L"Edit", s.text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                             p.labelX - 1, p.top - 1, right - p.labelX + 2, p.bottom - p.top + 2, h, nullptr,
                             nullptr, nullptr);
    if (!e) return nullptr;
    if (st->font) SendMessageW(e, WM_SETFONT, (WPARAM)st->font, FALSE);
    SetWindowSubclass(e, TreeLabelEditSubclass, 0, 0);
    st->edit = e;
    st->editing = n;
    SendMessageW(e, EM_SETSEL, 0, -1);
    SetFocus(e);
    return e;
}

// ---------------------------------------------------------------- input
void Key(HWND h, TreeState& st, WPARAM vk) {
    std::vector<Node*> vis = Visible(st);
    if (vis.empty()) return;
    int row = st.caret ? RowOf(vis, st.caret) : -1;
    Node* n = st.caret;
    const int page = std::max(1, VisibleRows(h, st) - 1);
    auto go = [&](int r) { Select(h, vis[(size_t)std::clamp(r, 0, (int)vis.size() - 1)], TVC_BYKEYBOARD); };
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
        if (n->state & TVIS_EXPANDED)
            Expand(h, n, TVE_COLLAPSE, true);
        else if (n->parent != &st.root)
            Select(h, n->parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!(n->state & TVIS_EXPANDED))
            Expand(h, n, TVE_EXPAND, true);
        else if (!n->kids.empty())
            Select(h, n->kids.front(), TVC_BYKEYBOARD);
        break;
    case VK_ADD: Expand(h, n, TVE_EXPAND, true); break;
    case VK_SUBTRACT: Expand(h, n, TVE_COLLAPSE, true); break;
    case VK_MULTIPLY: {
        std::vector<Node*> todo{n};
        while (!todo.empty()) {
            Node* k = todo.back();
            todo.pop_back();
            TreeState* now = FindTree(h);
            if (!now || !Valid(*now, (HTREEITEM)k)) continue;
            Expand(h, k, TVE_EXPAND, true);
            for (Node* c : k->kids) todo.push_back(c);
        }
        break;
    }
    case VK_BACK:
        if (n->parent != &st.root) Select(h, n->parent, TVC_BYKEYBOARD);
        break;
    case VK_RETURN: (void)Notify(h, NM_RETURN); break;
    case VK_F2:
        if (Style(h) & TVS_EDITLABELS) BeginEdit(h, n);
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
    int start = typed.next ? from + 1 : std::max(0, from);
    const std::wstring& key = typed.text;
    for (size_t k = 0; k < vis.size(); ++k) {
        Node* n = vis[(size_t)((size_t)std::max(0, start) + k) % vis.size()];
        std::wstring text = Ask(h, st, n, TVIF_TEXT).text;
        if (!FindTree(h) || !Valid(st, (HTREEITEM)n)) return;
        if (text.size() >= key.size() && _wcsnicmp(text.c_str(), key.c_str(), key.size()) == 0) {
            Select(h, n, TVC_BYKEYBOARD);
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
BOOL SelectItem(HWND h, UINT code, HTREEITEM item) {
    TreeState* st = FindTree(h);
    if (!st) return FALSE;
    Node* n = item ? Valid(*st, item) : nullptr;
    if (item && !n) return FALSE;
    switch (code) {
    case TVGN_CARET: return Select(h, n, TVC_UNKNOWN);
    case TVGN_DROPHILITE:
        if (st->drop) st->drop->state &= ~TVIS_DROPHILITED;
        st->drop = n;
        if (n) n->state |= TVIS_DROPHILITED;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case TVGN_FIRSTVISIBLE: {
        if (!n) return FALSE;
        bool dummy = false;
        EnsureVisible(h, *st, n, &dummy);
        TreeState* now = FindTree(h);
        if (!now) return FALSE;
        int row = RowOf(Visible(*now), n);
        if (row >= 0) ScrollTo(h, *now, row);
        return TRUE;
    }
    }
    return FALSE;
}

// TVM_GETITEMW: the fields `it->mask` asks for, callbacks answered by the parent.
BOOL GetItem(HWND h, TVITEMW* it) {
    TreeState* st = FindTree(h);
    if (!st || !it) return FALSE;
    Node* n = Valid(*st, it->hItem);
    if (!n) return FALSE;
    const UINT m = it->mask;
    ShownItem s = Ask(h, *st, n, m & (TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN));
    st = FindTree(h);
    if (!st || !Valid(*st, it->hItem)) return FALSE;
    if (m & TVIF_TEXT) CopyText(s.text, it);
    if (m & TVIF_IMAGE) it->iImage = s.image;
    if (m & TVIF_SELECTEDIMAGE) it->iSelectedImage = s.selImage;
    if (m & TVIF_PARAM) it->lParam = n->lParam;
    if (m & TVIF_STATE) it->state = n->state & (it->stateMask ? it->stateMask : 0xFFFF);
    if (m & TVIF_CHILDREN) it->cChildren = s.kids ? 1 : 0;
    if (m & TVIF_INTEGRAL) ((TVITEMEXW*)it)->iIntegral = n->integral;
    if (m & TVIF_EXPANDEDIMAGE) ((TVITEMEXW*)it)->iExpandedImage = n->expImage;
    return TRUE;
}

// ---------------------------------------------------------------- mouse and scrolling
void OnTreeLButtonDown(HWND h, POINT pt, bool dbl) {
    if (GetFocus() != h) SetFocus(h);
    TreeState* st = FindTree(h);
    if (!st) return;
    UINT flags = 0;
    Node* n = HitTest(h, *st, pt, &flags);
    st->leftDown = true;
    if (!n) return;
    const bool onRow = (flags & TVHT_ONITEM) ||
                       ((Style(h) & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)));
    if (flags & TVHT_ONITEMBUTTON) {
        Expand(h, n, TVE_TOGGLE, true);
    } else if (dbl) {
        st->leftDown = false;
        st->clickedCaret = nullptr;
        KillTimer(h, kTimerEdit);
        tavctl::Sent asked = Notify(h, NM_DBLCLK);
        if (asked.alive && !asked.result && onRow && Valid(*st, (HTREEITEM)n)) Expand(h, n, TVE_TOGGLE, true);
    } else if (onRow) {
        const bool again = n == st->caret && (flags & TVHT_ONITEMLABEL) && (Style(h) & TVS_EDITLABELS);
        Select(h, n, TVC_BYMOUSE);
        if (TreeState* now = FindTree(h); now && again) {
            now->clickedCaret = n;
            SetTimer(h, kTimerEdit, GetDoubleClickTime(), nullptr);
        }
    }
}

// Not handled by the parent: the context menu request goes its usual way.
void OnTreeRButtonUp(HWND h, POINT pt) {
    tavctl::Sent asked = Notify(h, NM_RCLICK);
    if (!asked.alive || asked.result) return;
    ClientToScreen(h, &pt);
    SendMessageW(h, WM_CONTEXTMENU, (WPARAM)h, MAKELPARAM(pt.x, pt.y));
}

void OnTreeMouseMove(HWND h, POINT pt) {
    TreeState* st = FindTree(h);
    if (!st || !(Style(h) & TVS_TRACKSELECT)) return;
    UINT flags = 0;
    Node* n = HitTest(h, *st, pt, &flags);
    if (!(flags & TVHT_ONITEM)) n = nullptr;
    if (TreeState* now = FindTree(h); now && now->hot != n) {
        now->hot = n;
        InvalidateRect(h, nullptr, TRUE);
    }
}

void OnTreeHScroll(HWND h, WPARAM w) {
    TreeState* st = FindTree(h);
    if (!st) return;
    RECT rc;
    GetClientRect(h, &rc);
    int left = 0;
    if (!tavctl::ScrollRequest(h, SB_HORZ, w, st->left, st->indent, rc.right, 1 << 30, &left)) return;
    if (st->edit) EndEdit(h, false);
    if (!(st = FindTree(h))) return;
    st->left = std::max(0, left);
    Changed(h, *st);
}

void OnTreeVScroll(HWND h, WPARAM w) {
    TreeState* st = FindTree(h);
    if (!st) return;
    int top = 0;
    const int page = std::max(1, VisibleRows(h, *st));
    if (tavctl::ScrollRequest(h, SB_VERT, w, st->top, 1, page, (int)Visible(*st).size(), &top)) ScrollTo(h, *st, top);
}

void OnTreeWheel(HWND h, int delta) {
    TreeState* st = FindTree(h);
    if (!st) return;
    if (int lines = st->wheel.Lines(delta, VisibleRows(h, *st))) ScrollTo(h, *st, st->top + lines);
}

LRESULT CALLBACK TreeProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCCREATE:
        TreeStates()[h];
        break;
    case WM_DESTROY:
        if (TreeState* st = FindTree(h)) {
            DeleteTree(h, *st, &st->root);
            if (st->bold) DeleteObject(st->bold);
            st->bold = nullptr;
        }
        break;
    case WM_NCDESTROY:
        TreeStates().erase(h);
        break;
    }
    TreeState* st = FindTree(h);
    if (!st) return DefWindowProcW(h, msg, w, l);
    switch (msg) {
    case WM_SETFONT:
        st->font = (HFONT)w;
        for (Node* n : st->alive) n->width = -1;
        Changed(h, *st);
        return 0;
    case WM_HSCROLL:
        OnTreeHScroll(h, w);
        return 0;
    case WM_GETFONT:
        return (LRESULT)st->font;
    case WM_SIZE:
        Changed(h, *st);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return tavctl::PaintWindow(h, PaintTree);
    case WM_PRINTCLIENT:
        PaintTree(h, (HDC)w);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        st->focused = msg == WM_SETFOCUS;
        InvalidateRect(h, nullptr, TRUE);
        (void)Notify(h, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN: {
        NMTVKEYDOWN kd{};
        kd.wVKey = (WORD)w;
        kd.flags = (UINT)HIWORD(l);
        if (!Notify(h, TVN_KEYDOWN, &kd.hdr).alive) return 0;
        if (TreeState* now = FindTree(h)) {
            now->eatChar = w == VK_ADD || w == VK_SUBTRACT || w == VK_MULTIPLY;
            Key(h, *now, w);
        }
        return 0;
    }
    case WM_TIMER:
        if (w == kTimerEdit) {
            KillTimer(h, kTimerEdit);
            Node* n = st->clickedCaret;
            st->clickedCaret = nullptr;
            if (n && n == st->caret && Valid(*st, (HTREEITEM)n)) BeginEdit(h, n);
            return 0;
        }
        break;
    case WM_COMMAND:
        if ((HWND)l == st->edit && st->edit && HIWORD(w) == EN_KILLFOCUS) EndEdit(h, false);
        return 0;
    case WM_CHAR:
        if (st->eatChar)
            st->eatChar = false;
        else
            Type(h, *st, (wchar_t)w);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnTreeLButtonDown(h, tavctl::PointOf(l), msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_LBUTTONUP:
        if (st->leftDown) {
            st->leftDown = false;
            (void)Notify(h, NM_CLICK);
        }
        return 0;
    case WM_RBUTTONDOWN:
        if (GetFocus() != h) SetFocus(h);
        return 0;
    case WM_RBUTTONUP:
        OnTreeRButtonUp(h, tavctl::PointOf(l));
        return 0;
    case WM_RBUTTONDBLCLK:
        (void)Notify(h, NM_RDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnTreeMouseMove(h, tavctl::PointOf(l));
        return 0;
    case WM_VSCROLL:
        OnTreeVScroll(h, w);
        return 0;
    case WM_MOUSEWHEEL:
        OnTreeWheel(h, GET_WHEEL_DELTA_WPARAM(w));
        return 0;

    case TVM_INSERTITEMW:
        return (LRESULT)Insert(h, *st, (const TVINSERTSTRUCTW*)l);
    case TVM_DELETEITEM:
        return Delete(h, *st, (HTREEITEM)l);
    case TVM_EXPAND: {
        Node* n = Valid(*st, (HTREEITEM)l);
        return n ? Expand(h, n, (UINT)w, false) : FALSE;
    }
    case TVM_GETITEMRECT: {
        auto* r = (RECT*)l;
        if (!r) return FALSE;
        Node* n = Valid(*st, *(HTREEITEM*)r);
        if (!n) return FALSE;
        std::vector<Node*> vis = Visible(*st);
        int row = RowOf(vis, n);
        if (row < 0) return FALSE;
        ShownItem s = Ask(h, *st, n, TVIF_TEXT);
        st = FindTree(h);
        if (!st || !Valid(*st, (HTREEITEM)n)) return FALSE;
        Parts p = PartsOf(h, *st, n, row, s.text);
        RECT rc;
        GetClientRect(h, &rc);
        *r = w ? RECT{p.labelX, p.top, p.labelRight, p.bottom} : RECT{0, p.top, rc.right, p.bottom};
        return TRUE;
    }
    case TVM_GETCOUNT:
        return (LRESULT)st->alive.size();
    case TVM_GETINDENT:
        return st->indent;
    case TVM_SETINDENT:
        st->indent = std::max(0, (int)w);
        Changed(h, *st);
        return 0;
    case TVM_GETIMAGELIST:
        return (LRESULT)(w == TVSIL_STATE ? st->stateImages : w == TVSIL_NORMAL ? st->normal : nullptr);
    case TVM_SETIMAGELIST: {
        HIMAGELIST* slot = w == TVSIL_STATE ? &st->stateImages : w == TVSIL_NORMAL ? &st->normal : nullptr;
        if (!slot) return 0;
        HIMAGELIST old = *slot;
        *slot = (HIMAGELIST)l;
        Changed(h, *st);
        return (LRESULT)old;
    }
    case TVM_GETNEXTITEM:
        return (LRESULT)NextItem(*st, (UINT)(w & 0xFF), (HTREEITEM)l);
    case TVM_SELECTITEM:
        return SelectItem(h, (UINT)(w & 0xFF), (HTREEITEM)l);
    case TVM_GETITEMW:
        return GetItem(h, (TVITEMW*)l);
    case TVM_SETITEMW: {
        auto* it = (const TVITEMW*)l;
        if (!it) return FALSE;
        Node* n = Valid(*st, it->hItem);
        if (!n) return FALSE;
        const bool wasExpanded = (n->state & TVIS_EXPANDED) != 0;
        ApplyItem(n, it, (it->mask & (TVIF_INTEGRAL | TVIF_EXPANDEDIMAGE)) != 0);
        if (wasExpanded != ((n->state & TVIS_EXPANDED) != 0) && !(n->state & TVIS_EXPANDED) && st->caret &&
            IsAncestor(n, st->caret))
            Select(h, n, TVC_UNKNOWN);
        if (TreeState* now = FindTree(h)) Changed(h, *now);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        Node* n = Valid(*st, (HTREEITEM)w);
        return n ? (LRESULT)(n->state & (UINT)l) : 0;
    }
    case TVM_GETVISIBLECOUNT:
        return VisibleRows(h, *st);
    case TVM_HITTEST: {
        auto* hi = (TVHITTESTINFO*)l;
        if (!hi) return 0;
        hi->hItem = (HTREEITEM)HitTest(h, *st, hi->pt, &hi->flags);
        return (LRESULT)hi->hItem;
    }
    case TVM_SORTCHILDREN: {
        Node* p = (!l || (HTREEITEM)l == TVI_ROOT) ? &st->root : Valid(*st, (HTREEITEM)l);
        if (!p) return FALSE;
        SortKids(h, *st, p, w != 0, nullptr);
        if (TreeState* now = FindTree(h)) Changed(h, *now);
        return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
        auto* cb = (const TVSORTCB*)l;
        if (!cb) return FALSE;
        Node* p = (!cb->hParent || cb->hParent == TVI_ROOT) ? &st->root : Valid(*st, cb->hParent);
        if (!p) return FALSE;
        SortKids(h, *st, p, w != 0, cb);
        Changed(h, *st);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        Node* n = Valid(*st, (HTREEITEM)l);
        if (!n) return FALSE;
        int before = st->top;
        bool expanded = false;
        EnsureVisible(h, *st, n, &expanded);
        TreeState* now = FindTree(h);
        return now && now->top != before && !expanded;
    }
    case TVM_SETITEMHEIGHT: {
        int old = ItemHeight(h, *st);
        int v = (int)(short)LOWORD(w);
        st->itemHeight = v <= 0 ? -1 : ((v & 1) && !(Style(h) & TVS_NONEVENHEIGHT) ? v - 1 : v);
        Changed(h, *st);
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return ItemHeight(h, *st);
    case TVM_SETBKCOLOR: {
        COLORREF old = st->bk;
        st->bk = (COLORREF)l;
        InvalidateRect(h, nullptr, TRUE);
        return (LRESULT)(LONG)old;
    }
    case TVM_GETBKCOLOR:
        return (LRESULT)(LONG)st->bk;
    case TVM_SETTEXTCOLOR: {
        COLORREF old = st->fg;
        st->fg = (COLORREF)l;
        InvalidateRect(h, nullptr, TRUE);
        return (LRESULT)(LONG)old;
    }
    case TVM_GETTEXTCOLOR:
        return (LRESULT)(LONG)st->fg;
    case TVM_SETLINECOLOR: {
        COLORREF old = st->line;
        st->line = (COLORREF)l;
        InvalidateRect(h, nullptr, TRUE);
        return (LRESULT)(LONG)old;
    }
    case TVM_GETLINECOLOR:
        return (LRESULT)(LONG)st->line;
    case TVM_SETTOOLTIPS: {
        HWND old = st->tips;
        st->tips = (HWND)w;
        return (LRESULT)old;
    }
    case TVM_GETTOOLTIPS:
        return (LRESULT)st->tips;
    case TVM_SETSCROLLTIME: {
        UINT old = st->scrollTime;
        st->scrollTime = (UINT)w;
        return old;
    }
    case TVM_GETSCROLLTIME:
        return st->scrollTime;
    case TVM_SETEXTENDEDSTYLE: {
        DWORD old = st->exStyle;
        st->exStyle = (st->exStyle & ~(DWORD)w) | ((DWORD)l & (DWORD)w);
        return old;
    }
    case TVM_GETEXTENDEDSTYLE:
        return st->exStyle;
    case TVM_SETINSERTMARK:
        return TRUE;
    case TVM_GETEDITCONTROL:
        return (LRESULT)st->edit;
    case TVM_EDITLABELW: {
        Node* n = Valid(*st, (HTREEITEM)l);
        return n ? (LRESULT)BeginEdit(h, n) : 0;
    }
    case TVM_ENDEDITLABELNOW:
        if (!st->edit) return FALSE;
        EndEdit(h, w != 0);
        return TRUE;
    case TVM_CREATEDRAGIMAGE:
        return 0;
    }
    return tavctl::DefControlProc(h, msg, w, l);
}

}  // namespace

namespace tavctl {

BOOL RegisterTreeView() { return RegisterControlClass(WC_TREEVIEWW, TreeProc); }

}  // namespace tavctl
