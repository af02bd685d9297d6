// The standard accessible object of a window: its client object and its
// window object, answered from what the window system knows of the window.
#include "ole/winevents.h"

#include "ole/comobject.h"

#include "controls/listview.h"
#include "controls/treeview.h"

#include <climits>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- window facts
std::wstring WindowText(HWND hwnd) {
    // The reported length can be larger than the text that is then copied, so it only sizes the
    // buffer, with one extra character for the terminator. The count returned by the copy sets the
    // final size, and a failed copy leaves an empty string.
    int n = ::GetWindowTextLengthW(hwnd);
    if (n <= 0) return std::wstring();
    std::wstring text((size_t)n + 1, L'\0');
    n = ::GetWindowTextW(hwnd, &text[0], n + 1);
    text.resize(n > 0 ? (size_t)n : 0);
    return text;
}

std::wstring ClassName(HWND hwnd) {
    // The buffer holds 63 characters and a terminator. A longer class name comes back cut short,
    // which does no harm here because the names it is compared with are far shorter.
    wchar_t name[64] = {0};
    ::GetClassNameW(hwnd, name, 64);
    return name;
}

// Window class names ignore case, so the comparison does too: "EDIT" and "Edit" are the same
// class.
bool SameName(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i)
        if (std::towlower((wint_t)a[i]) != std::towlower((wint_t)b[i])) return false;
    // Both strings must end together. Without this test "Edit" would match "EditBox", as the loop
    // stops at the end of the shorter one.
    return i == a.size() && b[i] == 0;
}

DWORD Style(HWND hwnd) { return (DWORD)::GetWindowLongW(hwnd, GWL_STYLE); }

bool IsTextEntry(const std::wstring& cls) { return SameName(cls, L"Edit") || SameName(cls, L"RichEdit20W"); }

// Controls that show no name of their own: the static text before them in
// the dialog's order names them.
bool TakesLabel(const std::wstring& cls) {
    // For these classes the window text is content, or is not shown at all, so get_accName takes
    // the name from a label alone. A class added here stops answering with its own text on its
    // client object.
    static const wchar_t* const kLabelled[] = {L"Edit", L"RichEdit20W", L"ComboBox", L"ListBox", L"SysListView32",
                                               L"SysTreeView32", L"msctls_trackbar32", L"msctls_progress32",
                                               L"msctls_updown32", L"msctls_hotkey32", L"SysDateTimePick32"};
    for (const wchar_t* c : kLabelled)
        if (SameName(cls, c)) return true;
    return false;
}

bool IsTextLabel(HWND hwnd) {
    if (!SameName(ClassName(hwnd), L"Static")) return false;
    const DWORD type = Style(hwnd) & SS_TYPEMASK;
    // The static types are values within SS_TYPEMASK, not separate bits, so each is compared
    // whole. Icons, bitmaps, frames and owner-drawn statics hold no text to name a neighbour with
    // and are turned down.
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
           type == SS_LEFTNOWORDWRAP;
}

// The role a window's client area plays, from its class.
LONG RoleOfClass(HWND hwnd) {
    std::wstring cls = ClassName(hwnd);
    DWORD style = Style(hwnd);
    if (SameName(cls, L"Button")) {
        // Button types are numbers in the low bits of the style, so they are masked out and
        // switched on. Testing single bits would confuse types that share them.
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return ROLE_SYSTEM_CHECKBUTTON;
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return ROLE_SYSTEM_RADIOBUTTON;
        case BS_GROUPBOX: return ROLE_SYSTEM_GROUPING;
        default: return ROLE_SYSTEM_PUSHBUTTON;
        }
    }
    if (SameName(cls, L"Static")) {
        DWORD type = style & SS_TYPEMASK;
        return (type == SS_ICON || type == SS_BITMAP) ? ROLE_SYSTEM_GRAPHIC : ROLE_SYSTEM_STATICTEXT;
    }
    // Classes whose role does not depend on their style. Button and Static are decided above
    // because one class covers several roles there.
    static const struct {
        const wchar_t* cls;
        LONG role;
    } kRoles[] = {
        {L"Edit", ROLE_SYSTEM_TEXT},
        {L"RichEdit20W", ROLE_SYSTEM_TEXT},
        {L"ListBox", ROLE_SYSTEM_LIST},
        {L"ComboLBox", ROLE_SYSTEM_LIST},
        {L"ComboBox", ROLE_SYSTEM_COMBOBOX},
        {L"ScrollBar", ROLE_SYSTEM_SCROLLBAR},
        {L"SysListView32", ROLE_SYSTEM_LIST},
        {L"SysTreeView32", ROLE_SYSTEM_OUTLINE},
        {L"SysTabControl32", ROLE_SYSTEM_PAGETABLIST},
        {L"SysHeader32", ROLE_SYSTEM_LIST},
        {L"msctls_progress32", ROLE_SYSTEM_PROGRESSBAR},
        {L"msctls_trackbar32", ROLE_SYSTEM_SLIDER},
        {L"msctls_updown32", ROLE_SYSTEM_SPINBUTTON},
        {L"tooltips_class32", ROLE_SYSTEM_TOOLTIP},
        {L"#32770", ROLE_SYSTEM_DIALOG},
        {L"#32768", ROLE_SYSTEM_MENUPOPUP},
    };
    for (const auto& r : kRoles)
        if (SameName(cls, r.cls)) return r.role;
    // An unlisted class, such as an application's own, is a plain client area.
    return ROLE_SYSTEM_CLIENT;
}

// The text without its mnemonic markers ("&&" stands for '&').
std::wstring WithoutMnemonic(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The marker is skipped and the character after it is copied unseen, which handles both
        // forms: "Save && &Exit" becomes "Save & Exit". A '&' at the very end marks nothing and
        // stays in the text.
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// "Alt+X" for the character after a single '&'; empty without one.
std::wstring ShortcutOf(const std::wstring& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        // Both characters of a "&&" pair are passed over, otherwise the second would be taken for
        // a marker. In "A && &b" the pair is skipped and the result is "Alt+B".
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return std::wstring(L"Alt+") + (wchar_t)std::towupper((wint_t)text[i + 1]);
    }
    return std::wstring();
}

// The windows sharing hwnd's parent (or the top-level windows), in Z-order.
std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> out;
    for (HWND h = ::GetWindow(parent, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

std::vector<HWND> Siblings(HWND hwnd) {
    std::vector<HWND> out;
    // The walk starts at the first window of the same level, so the list includes hwnd itself.
    // accNavigate depends on that to find the position it starts from.
    for (HWND h = ::GetWindow(hwnd, GW_HWNDFIRST); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// The static text that names a control: the visible window before it in
// the dialog's order, when that is a text label.
HWND LabelOf(HWND hwnd) {
    if (!TakesLabel(ClassName(hwnd))) return nullptr;
    for (HWND h = ::GetWindow(hwnd, GW_HWNDPREV); h != nullptr; h = ::GetWindow(h, GW_HWNDPREV)) {
        // Hidden windows are passed over, but the first visible one settles the matter. With a
        // label, a button and an edit in that order, the edit has no label, because the button
        // stands between them.
        if (!::IsWindowVisible(h)) continue;
        return IsTextLabel(h) ? h : nullptr;
    }
    return nullptr;
}

// What a default action does to a window's client object.
enum class Action { None, Press, Check, Uncheck };

// This decides both the action's name and whether there is one at all: OwnAction turns None into
// DISP_E_MEMBERNOTFOUND, so accDoDefaultAction never clicks a window that is not a button, nor a
// group box.
Action ActionOf(HWND hwnd) {
    if (!SameName(ClassName(hwnd), L"Button")) return Action::None;
    switch (Style(hwnd) & BS_TYPEMASK) {
    case BS_GROUPBOX:
        return Action::None;
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
        // The action is named for what the next click does, so it depends on the current check. An
        // indeterminate box is not BST_CHECKED and so offers Check.
        return ::SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? Action::Uncheck : Action::Check;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON:
        return Action::Check;
    default:
        return Action::Press;
    }
}

const wchar_t* ActionName(Action action) {
    switch (action) {
    case Action::Press: return L"Press";
    case Action::Check: return L"Check";
    case Action::Uncheck: return L"Uncheck";
    default: return L"";
    }
}

// GetParent returns the owner for a popup window, and an owner is not a parent in the accessible
// tree. Only windows with WS_CHILD are therefore asked.
HWND ParentWindow(HWND hwnd) { return (Style(hwnd) & WS_CHILD) ? ::GetParent(hwnd) : nullptr; }

RECT ClientOnScreen(HWND hwnd) {
    // GetClientRect gives a box whose corner is 0,0. Mapping its two corner points to the null
    // window turns it into screen coordinates, the ones accLocation and accHitTest work in.
    RECT rc{0, 0, 0, 0};
    ::GetClientRect(hwnd, &rc);
    ::MapWindowPoints(hwnd, nullptr, (LPPOINT)&rc, 2);
    return rc;
}

// The window of `windows` reached from index `from` in direction `dir`:
// NEXT/PREVIOUS by order, UP/DOWN/LEFT/RIGHT the nearest visible window
// lying wholly on that side (the gap plus the offset across it, so that a
// window straight ahead beats one as near but off to the side). Null when
// there is none.
HWND Neighbour(const std::vector<HWND>& windows, size_t from, long dir) {
    // Steps by order do not look at visibility, unlike the directions below. Past either end the
    // result is null, which ReturnObject turns into S_FALSE.
    if (dir == NAVDIR_NEXT) return from + 1 < windows.size() ? windows[from + 1] : nullptr;
    if (dir == NAVDIR_PREVIOUS) return from > 0 ? windows[from - 1] : nullptr;
    RECT me;
    ::GetWindowRect(windows[from], &me);
    HWND best = nullptr;
    // Starting from the largest long lets the first window that qualifies win. Later ones must
    // score strictly less, so of two equal windows the one earlier in the list is kept.
    long bestScore = LONG_MAX;
    for (size_t i = 0; i < windows.size(); ++i) {
        if (i == from || !::IsWindowVisible(windows[i])) continue;
        RECT rc;
        ::GetWindowRect(windows[i], &rc);
        long gap, across;
        bool vertical = dir == NAVDIR_UP || dir == NAVDIR_DOWN;
        switch (dir) {
        case NAVDIR_UP: gap = me.top - rc.bottom; break;
        case NAVDIR_DOWN: gap = rc.top - me.bottom; break;
        case NAVDIR_LEFT: gap = me.left - rc.right; break;
        case NAVDIR_RIGHT: gap = rc.left - me.right; break;
        default: return nullptr;
        }
        // The offset is measured between centres, on the axis across the movement. Going right, a
        // window 10 away and level scores 10 + 0 = 10, while one 4 away whose centre is 30 lower
        // scores 4 + 30 = 34, so the level one is chosen.
        if (vertical) across = std::labs((long)(rc.left + rc.right) / 2 - (long)(me.left + me.right) / 2);
        else across = std::labs((long)(rc.top + rc.bottom) / 2 - (long)(me.top + me.bottom) / 2);
        // A negative gap means that the window overlaps this one on the axis or lies on the other
        // side, so it is no candidate. A gap of 0, with edges touching, still counts.
        if (gap >= 0 && gap + across < bestScore) {
            bestScore = gap + across;
            best = windows[i];
        }
    }
    return best;
}

// ---------------------------------------------------------------- results
HRESULT ReturnText(const std::wstring& text, BSTR* out) {
    // Having no text is not a failure: the caller gets a null string and S_FALSE. The property
    // lambdas in the class rely on this and return an empty string for "nothing to say".
    if (text.empty()) {
        *out = nullptr;
        return S_FALSE;
    }
    *out = ::SysAllocStringLen(text.c_str(), (UINT)text.size());
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ReturnI4(LONG value, VARIANT* out) {
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// The object comes back with a reference that belongs to whoever receives the pointer.
HRESULT ObjectOf(HWND hwnd, LONG idObject, IDispatch** out) {
    return ::AccessibleObjectFromWindow(hwnd, (DWORD)idObject, IID_IDispatch, (void**)out);
}

// A window's object as a VARIANT (VT_DISPATCH); S_FALSE and VT_EMPTY without one.
HRESULT ReturnObject(HWND hwnd, LONG idObject, VARIANT* out) {
    IDispatch* p = nullptr;
    // On this path `out` is left untouched, so the caller must have initialised the VARIANT
    // already, as accNavigate and accHitTest do at their start.
    if (hwnd == nullptr || FAILED(ObjectOf(hwnd, idObject, &p)) || p == nullptr) return S_FALSE;
    out->vt = VT_DISPATCH;
    // The reference obtained from ObjectOf moves into the VARIANT, and clearing the VARIANT
    // releases it. No Release belongs here.
    out->pdispVal = p;
    return S_OK;
}

// ---------------------------------------------------------------- list items
// The items of a list box, a list view or a tree view (the items shown: the
// roots and the children of expanded items, in their order), the first
// children of its client object (the child windows follow them), asked of
// the control each time.
class ListItems {
public:
    explicit ListItems(HWND hwnd) : m_hwnd(hwnd) {
        // A window object passes null here, so the kind stays None and it has no items, even when
        // its window is a list.
        if (hwnd == nullptr) return;
        const std::wstring cls = ClassName(hwnd);
        if (SameName(cls, L"ListBox") || SameName(cls, L"ComboLBox")) m_kind = Kind::ListBox;
        else if (SameName(cls, L"SysListView32")) m_kind = Kind::ListView;
        else if (SameName(cls, L"SysTreeView32")) m_kind = Kind::TreeView;
    }
    bool Any() const { return m_kind != Kind::None; }
    // Errors such as LB_ERR are negative and count as no items. For a tree the number is that of
    // the items shown, so it changes as branches open and close, and each call walks the tree
    // again.
    long Count() const {
        LRESULT n = 0;
        if (m_kind == Kind::ListBox) n = ::SendMessageW(m_hwnd, LB_GETCOUNT, 0, 0);
        else if (m_kind == Kind::ListView) n = ::SendMessageW(m_hwnd, LVM_GETITEMCOUNT, 0, 0);
        else if (m_kind == Kind::TreeView) n = (LRESULT)TreeShown().size();
        return n > 0 ? (long)n : 0;
    }
    LONG Role() const { return m_kind == Kind::TreeView ? ROLE_SYSTEM_OUTLINEITEM : ROLE_SYSTEM_LISTITEM; }
    // What a tree item says of its branch: expanded, or collapsed with
    // children to show.
    LONG BranchState(int i) const {
        // The index is looked up afresh among the items shown. An index that no longer exists
        // gives null and adds no state.
        HTREEITEM item = TreeItem(i);
        if (item == nullptr) return 0;
        TVITEMW it{};
        it.mask = TVIF_STATE | TVIF_CHILDREN | TVIF_HANDLE;
        it.hItem = item;
        it.stateMask = TVIS_EXPANDED;
        if (!::SendMessageW(m_hwnd, TVM_GETITEMW, 0, (LPARAM)&it)) return 0;
        // An expanded item is reported as such at once. Otherwise the child count separates a
        // closed branch from a leaf, which gets neither state.
        if (it.state & TVIS_EXPANDED) return STATE_SYSTEM_EXPANDED;
        return it.cChildren != 0 ? STATE_SYSTEM_COLLAPSED : 0;
    }
    // Indexes count from 0, while accessible child ids count from 1, so callers pass id - 1.
    // `subItem` matters only for a list view, where it is the column.
    std::wstring Text(int i, int subItem = 0) const {
        if (m_kind == Kind::TreeView) {
            HTREEITEM item = TreeItem(i);
            if (item == nullptr) return {};
            std::wstring text(1024, L'\0');
            TVITEMW it{};
            it.mask = TVIF_TEXT | TVIF_HANDLE;
            it.hItem = item;
            it.pszText = &text[0];
            it.cchTextMax = (int)text.size();
            if (!::SendMessageW(m_hwnd, TVM_GETITEMW, 0, (LPARAM)&it)) return {};
            // A tree view may answer by pointing pszText at text of its own instead of filling the
            // buffer. The buffer is then still blank, and the text has to be read from the
            // returned pointer.
            if (it.pszText != &text[0]) return it.pszText != nullptr ? std::wstring(it.pszText) : std::wstring();
            // The buffer was made 1024 characters long and padded with zeros, so it is cut back to
            // the terminator. Otherwise the string would carry the padding along.
            text.resize(wcslen(text.c_str()));
            return text;
        }
        if (m_kind == Kind::ListBox) {
            const DWORD style = Style(m_hwnd);
            // An owner-drawn list box without LBS_HASSTRINGS keeps a data value for each item
            // instead of a string. LB_GETTEXT would copy that value into the buffer, so such items
            // have no text.
            if ((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) && !(style & LBS_HASSTRINGS)) return {};
            const LRESULT n = ::SendMessageW(m_hwnd, LB_GETTEXTLEN, (WPARAM)i, 0);
            if (n <= 0) return {};
            std::wstring text((size_t)n + 1, L'\0');
            const LRESULT got = ::SendMessageW(m_hwnd, LB_GETTEXT, (WPARAM)i, (LPARAM)&text[0]);
            // LB_GETTEXTLEN may report more than the real length, so the count actually copied
            // decides, held to at most n. With n = 12 and 9 characters copied, the text ends at 9;
            // an error leaves it empty.
            text.resize(got > 0 ? (size_t)std::min<LRESULT>(got, n) : 0);
            return text;
        }
        std::wstring text(1024, L'\0');
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = &text[0];
        item.cchTextMax = (int)text.size();
        const LRESULT got = ::SendMessageW(m_hwnd, LVM_GETITEMTEXTW, (WPARAM)i, (LPARAM)&item);
        // The message returns the number of characters copied, which becomes the length. Text
        // longer than the buffer is cut at 1023 characters.
        text.resize(got > 0 ? (size_t)got : 0);
        return text;
    }
    // A report view's other columns: "Header: text" each, joined by ", ".
    std::wstring Description(int i) const {
        if (m_kind != Kind::ListView || (Style(m_hwnd) & LVS_TYPEMASK) != LVS_REPORT) return {};
        std::wstring out;
        // Column 0 is the item's own text, already given as its name, so the description starts at
        // 1. The loop ends at the first column the control does not know, or after column 63.
        for (int column = 1; column < 64; ++column) {
            wchar_t header[256] = {0};
            LVCOLUMNW col{};
            col.mask = LVCF_TEXT;
            col.pszText = header;
            col.cchTextMax = 256;
            if (!::SendMessageW(m_hwnd, LVM_GETCOLUMNW, (WPARAM)column, (LPARAM)&col)) break;
            const std::wstring text = Text(i, column);
            // An empty cell is left out with its header, and the separator is added only once
            // something precedes it. A row with size "12 KB", an empty date and type "Text" reads
            // "Size: 12 KB, Type: Text".
            if (text.empty()) continue;
            if (!out.empty()) out += L", ";
            out += WithoutMnemonic(header);
            if (header[0] != 0) out += L": ";
            out += text;
        }
        return out;
    }
    bool Selected(int i) const {
        // LB_GETSEL returns LB_ERR, which is negative, for a bad index. Testing for more than zero
        // keeps an error from reading as selected.
        if (m_kind == Kind::ListBox) return ::SendMessageW(m_hwnd, LB_GETSEL, (WPARAM)i, 0) > 0;
        if (m_kind == Kind::TreeView) {
            HTREEITEM item = TreeItem(i);
            return item != nullptr &&
                   (::SendMessageW(m_hwnd, TVM_GETITEMSTATE, (WPARAM)item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
        }
        return (::SendMessageW(m_hwnd, LVM_GETITEMSTATE, (WPARAM)i, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    }
    // The item with the caret (-1: none).
    int Focused() const {
        if (m_kind == Kind::ListBox) {
            const int n = (int)Count();
            const LRESULT caret = ::SendMessageW(m_hwnd, LB_GETCARETINDEX, 0, 0);
            // The caret is checked against the count because an index alone does not prove that an
            // item is there: in an empty list a caret of 0 fails 0 < 0 and gives -1.
            return caret >= 0 && caret < n ? (int)caret : -1;
        }
        if (m_kind == Kind::TreeView) {
            const auto caret = (HTREEITEM)::SendMessageW(m_hwnd, TVM_GETNEXTITEM, TVGN_CARET, 0);
            return caret != nullptr ? IndexOf(caret) : -1;
        }
        // Starting from -1 makes the search begin with the first item, so item 0 can be found too.
        // The control itself answers -1 when no item has the focus.
        return (int)::SendMessageW(m_hwnd, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_FOCUSED);
    }
    // False for a tree view and for a window that is no list, so State() can ask it of any client
    // object.
    bool Multiple() const {
        const DWORD style = Style(m_hwnd);
        if (m_kind == Kind::ListBox) return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        return m_kind == Kind::ListView && !(style & LVS_SINGLESEL);
    }
    // The item's box in the client area.
    bool Rect(int i, RECT* rc) const {
        *rc = RECT{LVIR_BOUNDS, 0, 0, 0};
        if (m_kind == Kind::ListBox) return ::SendMessageW(m_hwnd, LB_GETITEMRECT, (WPARAM)i, (LPARAM)rc) != LB_ERR;
        if (m_kind == Kind::TreeView) {
            HTREEITEM item = TreeItem(i);
            // The item may have gone, or its branch may have closed, since the caller got its
            // index. False makes accLocation answer S_FALSE and ItemState report the item as off
            // screen.
            if (item == nullptr) return false;
            *(HTREEITEM*)rc = item;  // the item goes in, its label's box comes out
            return ::SendMessageW(m_hwnd, TVM_GETITEMRECT, TRUE, (LPARAM)rc) != 0;
        }
        // A list view reads from the rectangle's left member which part of the item is wanted.
        // That is why the rectangle is set to LVIR_BOUNDS, the whole item, before the message is
        // sent.
        return ::SendMessageW(m_hwnd, LVM_GETITEMRECT, (WPARAM)i, (LPARAM)rc) != 0;
    }
    // The item under a point of the client area (-1: none).
    int At(POINT pt) const {
        if (m_kind == Kind::ListBox) {
            const LRESULT r = ::SendMessageW(m_hwnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
            // The low word is the nearest item even when the point is outside the client area,
            // which a nonzero high word tells. The comparison with the count covers an empty list,
            // where there is no item to be nearest to.
            return HIWORD(r) == 0 && (long)LOWORD(r) < Count() ? (int)LOWORD(r) : -1;
        }
        if (m_kind == Kind::TreeView) {
            TVHITTESTINFO info{};
            info.pt = pt;
            const auto item = (HTREEITEM)::SendMessageW(m_hwnd, TVM_HITTEST, 0, (LPARAM)&info);
            // The hit test also names an item for a point on its indent, its button or the space
            // to the right of its label. Only its icon, state image and label count as being on
            // it.
            return item != nullptr && (info.flags & TVHT_ONITEM) ? IndexOf(item) : -1;
        }
        // Any column of a report row counts.
        LVHITTESTINFO info{};
        info.pt = pt;
        return (int)::SendMessageW(m_hwnd, LVM_SUBITEMHITTEST, 0, (LPARAM)&info);
    }
    // The index counts from 0. The flags are handled in a fixed order, focus first, then taking
    // the selection, then adding or removing, so a combined request ends with the selection it
    // asked for.
    HRESULT Select(int i, long flags) const {
        if (m_kind == Kind::TreeView) {
            // One item is the caret and the selection both.
            if (flags & SELFLAG_TAKEFOCUS) ::SetFocus(m_hwnd);
            // Setting the caret item moves the selection with it, so a request for focus, for the
            // selection or for adding to it comes down to the same message.
            if (flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION | SELFLAG_ADDSELECTION))
                ::SendMessageW(m_hwnd, TVM_SELECTITEM, TVGN_CARET, (LPARAM)TreeItem(i));
            return S_OK;
        }
        if (flags & SELFLAG_TAKEFOCUS) {
            ::SetFocus(m_hwnd);
            if (m_kind == Kind::ListBox) ::SendMessageW(m_hwnd, LB_SETCARETINDEX, (WPARAM)i, FALSE);
            else SetViewState(i, LVIS_FOCUSED, LVIS_FOCUSED);
        }
        if (flags & SELFLAG_TAKESELECTION) {
            // The two kinds of list box need different messages: LB_SETCURSEL is for single
            // selection and LB_SETSEL for multiple selection. In the multiple case, index -1 first
            // clears every item, and then the wanted one is set.
            if (m_kind == Kind::ListBox && !Multiple()) {
                ::SendMessageW(m_hwnd, LB_SETCURSEL, (WPARAM)i, 0);
            } else if (m_kind == Kind::ListBox) {
                ::SendMessageW(m_hwnd, LB_SETSEL, FALSE, (LPARAM)-1);
                ::SendMessageW(m_hwnd, LB_SETSEL, TRUE, (LPARAM)i);
            } else {
                // Index -1 addresses all items of a list view. The clearing has to come before the
                // setting, or it would take away the new selection as well.
                SetViewState(-1, 0, LVIS_SELECTED);
                SetViewState(i, LVIS_SELECTED, LVIS_SELECTED);
            }
        }
        if (flags & (SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION)) {
            const BOOL on = (flags & SELFLAG_ADDSELECTION) != 0;
            // With single selection, adding or removing is accepted only when it changes nothing.
            // Adding item 2 while item 1 is selected fails, but together with
            // SELFLAG_TAKESELECTION it passes, because item 2 has been selected just above.
            if (!Multiple() && on != Selected(i)) return E_INVALIDARG;
            if (m_kind == Kind::ListBox && Multiple()) ::SendMessageW(m_hwnd, LB_SETSEL, on, (LPARAM)i);
            else if (m_kind == Kind::ListView) SetViewState(i, on ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
        return S_OK;
    }

private:
    // None marks a window that is not a list. Callers guard the item methods with Any() or with an
    // id that IsItem has accepted, since those methods treat whatever is neither list box nor tree
    // as a list view.
    enum class Kind { None, ListBox, ListView, TreeView };
    // The tree's items shown, in their order.
    std::vector<HTREEITEM> TreeShown() const {
        std::vector<HTREEITEM> out;
        // A stack of items still to visit, used in place of recursion, so the depth of the tree
        // does not matter.
        std::vector<HTREEITEM> next{(HTREEITEM)::SendMessageW(m_hwnd, TVM_GETNEXTITEM, TVGN_ROOT, 0)};
        while (!next.empty()) {
            HTREEITEM item = next.back();
            next.pop_back();
            // The control answers null where there is no further sibling or child, and for the
            // root of an empty tree. These nulls are pushed without a test and dropped here.
            if (item == nullptr) continue;
            out.push_back(item);
            // The sibling is pushed before the child, so the child is popped first and a branch is
            // finished before the next one starts. With A expanded over A1, and B after A, the
            // order is A, A1, B. Swapping the two pushes would list B before A1.
            next.push_back((HTREEITEM)::SendMessageW(m_hwnd, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item));
            if (::SendMessageW(m_hwnd, TVM_GETITEMSTATE, (WPARAM)item, TVIS_EXPANDED) & TVIS_EXPANDED)
                next.push_back((HTREEITEM)::SendMessageW(m_hwnd, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item));
        }
        return out;
    }
    HTREEITEM TreeItem(int i) const {
        const std::vector<HTREEITEM> shown = TreeShown();
        // Every lookup walks the shown items again, so an index always refers to the tree as it is
        // now. It is not a lasting handle: opening a branch above an item moves the item's index.
        return i >= 0 && (size_t)i < shown.size() ? shown[(size_t)i] : nullptr;
    }
    int IndexOf(HTREEITEM item) const {
        const std::vector<HTREEITEM> shown = TreeShown();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == item) return (int)i;
        // An item inside a closed branch is not among those shown and has no index.
        return -1;
    }
    void SetViewState(int i, UINT state, UINT mask) const {
        LVITEMW item{};
        // The mask names the bits to change and the state gives their new values, so other bits of
        // the item stay as they are. A state of 0 with the LVIS_SELECTED mask deselects.
        item.stateMask = mask;
        item.state = state;
        ::SendMessageW(m_hwnd, LVM_SETITEMSTATE, (WPARAM)i, (LPARAM)&item);
    }
    HWND m_hwnd;
    Kind m_kind = Kind::None;
};

// Serves a window as one of two objects, chosen at creation. Child ids are positions: 0 is the
// object itself, then come the list items, then the child windows. With 3 items and 2 child
// windows, ids 1 to 3 are items and 4 and 5 are windows. The window object has a single child, id
// 1, its client object. Positions are worked out on each call, so an id can come to mean something
// else once items or windows change.
class StdAccessible final : public TavNoDispatch<IAccessible> {
public:
    StdAccessible(HWND hwnd, LONG idObject)
        : m_hwnd(hwnd), m_bClient(idObject == OBJID_CLIENT), m_items(idObject == OBJID_CLIENT ? hwnd : nullptr) {}

    // ---- IAccessible
    STDMETHODIMP get_accParent(IDispatch** ppdispParent) override {
        if (ppdispParent == nullptr) return E_INVALIDARG;
        *ppdispParent = nullptr;
        if (!Alive()) return RPC_E_DISCONNECTED;
        // Upwards, the client object leads to the window object of the same window, and that one
        // leads to the client object of the parent window. accNavigate goes down by the same
        // steps.
        if (m_bClient) return ObjectOf(m_hwnd, OBJID_WINDOW, ppdispParent);
        HWND parent = ParentWindow(m_hwnd);
        // A top-level window has no parent here: the pointer stays null and the answer is S_FALSE.
        if (parent == nullptr) return S_FALSE;
        return ObjectOf(parent, OBJID_CLIENT, ppdispParent);
    }
    STDMETHODIMP get_accChildCount(long* pcountChildren) override {
        if (pcountChildren == nullptr) return E_INVALIDARG;
        *pcountChildren = 0;
        if (!Alive()) return RPC_E_DISCONNECTED;
        *pcountChildren = m_bClient ? Items() + (long)ChildWindows(m_hwnd).size() : 1;
        return S_OK;
    }
    STDMETHODIMP get_accChild(VARIANT varChild, IDispatch** ppdispChild) override {
        if (ppdispChild == nullptr) return E_INVALIDARG;
        *ppdispChild = nullptr;
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        if (!ChildId(varChild, &id) || id == CHILDID_SELF) return E_INVALIDARG;
        // S_FALSE with a null pointer tells the caller that the child has no object of its own,
        // and that it should go on asking this one with the child's id.
        if (IsItem(id)) return S_FALSE;  // a simple element of this object
        HWND hwnd = nullptr;
        LONG idObject = 0;
        if (!ChildWindow(id, &hwnd, &idObject)) return E_INVALIDARG;
        return ObjectOf(hwnd, idObject, ppdispChild);
    }
    STDMETHODIMP get_accName(VARIANT varChild, BSTR* pszName) override {
        return Text(varChild, pszName, &IAccessible::get_accName, [this] {
            // Without a label the name is left empty on purpose and does not fall back to the
            // window text, which for an edit would give its content as its name.
            if (m_bClient && TakesLabel(ClassName(m_hwnd))) {
                HWND label = LabelOf(m_hwnd);
                return label != nullptr ? WithoutMnemonic(WindowText(label)) : std::wstring();
            }
            return WithoutMnemonic(WindowText(m_hwnd));
        });
    }
    STDMETHODIMP get_accValue(VARIANT varChild, BSTR* pszValue) override {
        return Text(varChild, pszValue, &IAccessible::get_accValue, [this] {
            return m_bClient && IsTextEntry(ClassName(m_hwnd)) && !(Style(m_hwnd) & ES_PASSWORD) ? WindowText(m_hwnd)
                                                                                                 : std::wstring();
        });
    }
    STDMETHODIMP get_accDescription(VARIANT varChild, BSTR* pszDescription) override {
        return Text(varChild, pszDescription, &IAccessible::get_accDescription, [] { return std::wstring(); });
    }
    STDMETHODIMP get_accHelp(VARIANT varChild, BSTR* pszHelp) override {
        return Text(varChild, pszHelp, &IAccessible::get_accHelp, [] { return std::wstring(); });
    }
    STDMETHODIMP get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override {
        return Text(varChild, pszKeyboardShortcut, &IAccessible::get_accKeyboardShortcut,
                    [this] {
                        // A label's mnemonic moves the focus to the control after it, so the
                        // shortcut is read from the label: an edit that follows "&Name:" answers
                        // "Alt+N". A button has no label and uses its own text.
                        HWND label = m_bClient ? LabelOf(m_hwnd) : nullptr;
                        return ShortcutOf(WindowText(label != nullptr ? label : m_hwnd));
                    });
    }
    STDMETHODIMP get_accRole(VARIANT varChild, VARIANT* pvarRole) override {
        return Value(varChild, pvarRole, &IAccessible::get_accRole,
                     [this] { return m_bClient ? RoleOfClass(m_hwnd) : (LONG)ROLE_SYSTEM_WINDOW; });
    }
    STDMETHODIMP get_accState(VARIANT varChild, VARIANT* pvarState) override {
        return Value(varChild, pvarState, &IAccessible::get_accState, [this] { return State(); });
    }
    STDMETHODIMP get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic) override {
        if (pszHelpFile == nullptr || pidTopic == nullptr) return E_INVALIDARG;
        *pszHelpFile = nullptr;
        *pidTopic = 0;
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        // There is no help topic to give, but a bad child id is still told apart from a good one
        // before S_FALSE is returned.
        if (!ChildId(varChild, &id) || !ValidId(id)) return E_INVALIDARG;
        return S_FALSE;
    }
    STDMETHODIMP get_accFocus(VARIANT* pvarChild) override {
        const HRESULT hr = NotOurs(pvarChild);
        // NotOurs answers DISP_E_MEMBERNOTFOUND only when the pointer is good and the window still
        // exists. That code therefore means "go on" for a list, while any other is a real error to
        // pass back.
        if (hr != DISP_E_MEMBERNOTFOUND || !m_items.Any()) return hr;
        const int focused = m_items.Focused();
        // An item keeps the caret even while its list lacks the keyboard focus, so the list itself
        // must have the focus before one of its items is reported.
        if (::GetFocus() != m_hwnd || focused < 0) return S_FALSE;
        return ReturnI4(focused + 1, pvarChild);
    }
    STDMETHODIMP get_accSelection(VARIANT* pvarChildren) override { return NotOurs(pvarChildren); }
    STDMETHODIMP get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override {
        if (pszDefaultAction == nullptr) return E_INVALIDARG;
        *pszDefaultAction = nullptr;
        long id = 0;
        // OwnAction fills in the id as well as judging it. Past this point it is either an item or
        // the object itself, never a child window.
        const HRESULT hr = OwnAction(varChild, &id);
        if (hr != S_OK) return hr;
        if (IsItem(id)) return ReturnText(L"Select", pszDefaultAction);
        return ReturnText(ActionName(ActionOf(m_hwnd)), pszDefaultAction);
    }
    STDMETHODIMP accDoDefaultAction(VARIANT varChild) override {
        long id = 0;
        const HRESULT hr = OwnAction(varChild, &id);
        if (hr != S_OK) return hr;
        // Sent messages reach a disabled or hidden button all the same, so the state a user would
        // be stopped by is tested here first.
        if (!::IsWindowEnabled(m_hwnd) || !::IsWindowVisible(m_hwnd)) return E_FAIL;
        if (IsItem(id)) return m_items.Select((int)id - 1, SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION);
        // A button is clicked as the mouse would: its notification reaches
        // the owner, a check box turns over.
        ::SendMessageW(m_hwnd, BM_CLICK, 0, 0);
        return S_OK;
    }
    STDMETHODIMP put_accName(VARIANT varChild, BSTR) override { return NoAction(varChild); }
    STDMETHODIMP put_accValue(VARIANT varChild, BSTR szValue) override {
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        if (!ChildId(varChild, &id) || !ValidId(id)) return E_INVALIDARG;
        if (id != CHILDID_SELF) {
            if (IsItem(id)) return DISP_E_MEMBERNOTFOUND;
            // The lambda passes the child's own id, 0, since the child's object is asked about
            // itself and not about a child of it.
            return ForChild(id, [&](IAccessible* p, VARIANT self) { return p->put_accValue(self, szValue); });
        }
        // An edit takes the text as typing would have left it.
        if (!m_bClient || !IsTextEntry(ClassName(m_hwnd))) return DISP_E_MEMBERNOTFOUND;
        // ES_READONLY stops typing but not WM_SETTEXT, so without this test a read-only edit would
        // be changed.
        if ((Style(m_hwnd) & ES_READONLY) || !::IsWindowEnabled(m_hwnd)) return E_ACCESSDENIED;
        ::SendMessageW(m_hwnd, WM_SETTEXT, 0, (LPARAM)(szValue != nullptr ? szValue : L""));
        return S_OK;
    }
    STDMETHODIMP accSelect(long flagsSelect, VARIANT varChild) override {
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        // Bits outside SELFLAG_VALID are refused before anything is changed.
        if ((flagsSelect & ~(long)SELFLAG_VALID) != 0 || !ChildId(varChild, &id) || !ValidId(id)) return E_INVALIDARG;
        if (IsItem(id)) return m_items.Select((int)id - 1, flagsSelect);
        if (id != CHILDID_SELF) return ForChild(id, [&](IAccessible* p, VARIANT self) { return p->accSelect(flagsSelect, self); });
        // A window as a whole can only take the focus. The flags must equal SELFLAG_TAKEFOCUS
        // exactly, so a combination with a selection flag is refused too.
        if (flagsSelect != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
        ::SetFocus(m_hwnd);
        return S_OK;
    }
    STDMETHODIMP accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override {
        if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr) return E_INVALIDARG;
        *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        if (!ChildId(varChild, &id) || !ValidId(id)) return E_INVALIDARG;
        RECT rc;
        if (IsItem(id)) {
            // Item boxes come in client coordinates and have to be mapped to the screen, while the
            // child windows and the object itself below already answer in screen coordinates.
            if (!m_items.Rect((int)id - 1, &rc)) return S_FALSE;
            ::MapWindowPoints(m_hwnd, nullptr, (LPPOINT)&rc, 2);
            *pxLeft = rc.left;
            *pyTop = rc.top;
            *pcxWidth = rc.right - rc.left;
            *pcyHeight = rc.bottom - rc.top;
            return S_OK;
        }
        if (id != CHILDID_SELF)
            return ForChild(id, [&](IAccessible* p, VARIANT self) {
                return p->accLocation(pxLeft, pyTop, pcxWidth, pcyHeight, self);
            });
        // The two objects of a window differ in extent: the client object covers the client area
        // only, and the window object the whole window with its frame.
        if (m_bClient) rc = ClientOnScreen(m_hwnd);
        else ::GetWindowRect(m_hwnd, &rc);
        *pxLeft = rc.left;
        *pyTop = rc.top;
        *pcxWidth = rc.right - rc.left;
        *pcyHeight = rc.bottom - rc.top;
        return S_OK;
    }
    STDMETHODIMP accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override {
        if (pvarEndUpAt == nullptr) return E_INVALIDARG;
        ::VariantInit(pvarEndUpAt);
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        // NAVDIR_MIN and NAVDIR_MAX lie just outside the valid directions, so both are excluded.
        if (navDir <= NAVDIR_MIN || navDir >= NAVDIR_MAX || !ChildId(varStart, &id) || !ValidId(id))
            return E_INVALIDARG;
        bool toChild = navDir == NAVDIR_FIRSTCHILD || navDir == NAVDIR_LASTCHILD;
        if (!m_bClient) {
            // The window object: its one child is the client object; sideways
            // are the windows beside it.
            if (id != CHILDID_SELF) return S_FALSE;
            if (toChild) return ReturnObject(m_hwnd, OBJID_CLIENT, pvarEndUpAt);
            std::vector<HWND> row = Siblings(m_hwnd);
            // The window is looked up in its own row to get the index that Neighbour starts from.
            // If it has vanished in the meantime the row does not hold it, and the answer is
            // S_FALSE.
            for (size_t i = 0; i < row.size(); ++i)
                if (row[i] == m_hwnd) return ReturnObject(Neighbour(row, i, navDir), OBJID_WINDOW, pvarEndUpAt);
            return S_FALSE;
        }
        std::vector<HWND> children = ChildWindows(m_hwnd);
        const long items = Items();
        if (id == CHILDID_SELF) {
            // Sideways from the client area is the window object's business.
            if (!toChild) return S_FALSE;
            // Items come before child windows, so the first child is item 1 whenever there are
            // items, while the last is an item only when there are no child windows. With 3 items
            // and no windows the last child is 3; with 2 windows it is the second window.
            if (items > 0 && (navDir == NAVDIR_FIRSTCHILD || children.empty()))
                return ReturnI4(navDir == NAVDIR_FIRSTCHILD ? 1 : items, pvarEndUpAt);
            if (children.empty()) return S_FALSE;
            return ReturnObject(navDir == NAVDIR_FIRSTCHILD ? children.front() : children.back(), OBJID_WINDOW,
                                pvarEndUpAt);
        }
        // Going down from a child is answered by that child's own object, and an item has nothing
        // below it.
        if (toChild) return S_FALSE;
        if (IsItem(id)) {
            // The items one after another, in their order.
            const bool next = navDir == NAVDIR_NEXT || navDir == NAVDIR_DOWN;
            const bool previous = navDir == NAVDIR_PREVIOUS || navDir == NAVDIR_UP;
            // The walk stops at the last item and does not run on into the child windows. Left and
            // right lead nowhere from an item.
            if (next && id < items) return ReturnI4(id + 1, pvarEndUpAt);
            if (previous && id > 1) return ReturnI4(id - 1, pvarEndUpAt);
            return S_FALSE;
        }
        // The id is turned back into a position among the child windows: with 3 items, id 5 gives
        // 5 - 3 - 1 = 1, the second window.
        return ReturnObject(Neighbour(children, (size_t)(id - items) - 1, navDir), OBJID_WINDOW, pvarEndUpAt);
    }
    STDMETHODIMP accHitTest(long xLeft, long yTop, VARIANT* pvarChild) override {
        if (pvarChild == nullptr) return E_INVALIDARG;
        ::VariantInit(pvarChild);
        if (!Alive()) return RPC_E_DISCONNECTED;
        POINT pt{(LONG)xLeft, (LONG)yTop};
        RECT client = ClientOnScreen(m_hwnd);
        if (!m_bClient) {
            RECT rc;
            ::GetWindowRect(m_hwnd, &rc);
            if (!::PtInRect(&rc, pt)) return S_FALSE;
            // A point in the client area belongs to the client object, and the caller asks that
            // one further. What remains is the frame or the title, which is the window object
            // itself.
            if (::PtInRect(&client, pt)) return ReturnObject(m_hwnd, OBJID_CLIENT, pvarChild);
            return ReturnI4(CHILDID_SELF, pvarChild);
        }
        if (!::PtInRect(&client, pt)) return S_FALSE;
        // The children are in Z-order, topmost first, so the first hit is the one seen. They are
        // tried before the items because they lie on top of them, as the header of a list view
        // does.
        for (HWND child : ChildWindows(m_hwnd)) {
            RECT rc;
            if (::IsWindowVisible(child) && ::GetWindowRect(child, &rc) && ::PtInRect(&rc, pt))
                return ReturnObject(child, OBJID_WINDOW, pvarChild);
        }
        if (m_items.Any()) {
            // The point is needed in both systems: screen coordinates for the child windows above,
            // client coordinates for the control's own hit test.
            POINT local = pt;
            ::ScreenToClient(m_hwnd, &local);
            const int item = m_items.At(local);
            if (item >= 0) return ReturnI4(item + 1, pvarChild);
        }
        return ReturnI4(CHILDID_SELF, pvarChild);
    }

private:
    bool Answers(REFIID riid) const override {
        return IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IAccessible);
    }
    // A client may hold the object long after its window is destroyed. The public methods ask this
    // before they use the window and answer RPC_E_DISCONNECTED when it is gone.
    bool Alive() const { return ::IsWindow(m_hwnd) != FALSE; }

    static bool ChildId(const VARIANT& v, long* id) {
        // Child ids are accepted as VT_I4 only. An empty VARIANT or an object gives false, which
        // the callers report as E_INVALIDARG.
        if (v.vt != VT_I4) return false;
        *id = v.lVal;
        return true;
    }
    // Self, or one of this object's children.
    bool ValidId(long id) const {
        if (id == CHILDID_SELF) return true;
        if (id < 0) return false;
        // The negative ids were sent away above, because the cast to size_t would make them huge.
        // With 3 items and 2 child windows, 5 is the largest valid id.
        return m_bClient ? (size_t)id <= (size_t)Items() + ChildWindows(m_hwnd).size() : id == 1;
    }
    long Items() const { return m_items.Any() ? m_items.Count() : 0; }
    bool IsItem(long id) const { return id > 0 && id <= Items(); }
    // What an item answers of itself.
    HRESULT ItemText(long id, HRESULT (STDMETHODCALLTYPE IAccessible::*method)(VARIANT, BSTR*), BSTR* out) const {
        // The method pointer handed to Text says which property is wanted. An item has a name and,
        // in a report view, a description; for the other text properties it answers an empty
        // string and so S_FALSE.
        if (method == &IAccessible::get_accName) return ReturnText(m_items.Text((int)id - 1), out);
        if (method == &IAccessible::get_accDescription) return ReturnText(m_items.Description((int)id - 1), out);
        return ReturnText(std::wstring(), out);
    }
    LONG ItemState(long id) const {
        const int i = (int)id - 1;
        LONG state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | m_items.BranchState(i);
        if (m_items.Multiple()) state |= STATE_SYSTEM_MULTISELECTABLE;
        if (m_items.Selected(i)) state |= STATE_SYSTEM_SELECTED;
        // The caret item counts as focused only while the list itself has the keyboard focus, the
        // same condition get_accFocus uses.
        if (::GetFocus() == m_hwnd && m_items.Focused() == i) state |= STATE_SYSTEM_FOCUSED;
        RECT rc, client;
        ::GetClientRect(m_hwnd, &client);
        // A hidden list makes its items invisible, whatever their place. Otherwise an item without
        // a box, or whose box does not meet the client area, is scrolled out of sight: in a client
        // area 100 high, an item from 100 to 116 is off screen.
        if (!::IsWindowVisible(m_hwnd)) state |= STATE_SYSTEM_INVISIBLE;
        else if (!m_items.Rect(i, &rc) || !::IntersectRect(&rc, &rc, &client)) state |= STATE_SYSTEM_OFFSCREEN;
        return state;
    }
    // The window and object id of child `id`: a child window's window
    // object, or (for the window object) its own client object.
    bool ChildWindow(long id, HWND* hwnd, LONG* idObject) const {
        if (!m_bClient) {
            if (id != 1) return false;
            *hwnd = m_hwnd;
            *idObject = OBJID_CLIENT;
            return true;
        }
        std::vector<HWND> children = ChildWindows(m_hwnd);
        // Leaves the position among the child windows, counted from 1. An item's id comes out
        // below 1 and is refused, as items have no window.
        id -= Items();
        if (id < 1 || (size_t)id > children.size()) return false;
        *hwnd = children[(size_t)id - 1];
        *idObject = OBJID_WINDOW;
        return true;
    }
    // Asks child `id`'s own object about itself.
    template <class F>
    HRESULT ForChild(long id, F f) const {
        HWND hwnd = nullptr;
        LONG idObject = 0;
        if (!ChildWindow(id, &hwnd, &idObject)) return E_INVALIDARG;
        IAccessible* p = nullptr;
        HRESULT hr = ::AccessibleObjectFromWindow(hwnd, (DWORD)idObject, IID_IAccessible, (void**)&p);
        // Success with a null pointer also counts as failure, since f would otherwise be called on
        // nothing.
        if (FAILED(hr) || p == nullptr) return FAILED(hr) ? hr : E_FAIL;
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        // The pointer is good only during this call, as it is released right after. f must not
        // keep it.
        hr = f(p, self);
        p->Release();
        return hr;
    }
    // A text property: of this object, or asked of the child's object.
    template <class F>
    HRESULT Text(VARIANT varChild, BSTR* out, HRESULT (STDMETHODCALLTYPE IAccessible::*method)(VARIANT, BSTR*),
                 F own) {
        // The order of the checks holds for each property: the output is cleared before anything
        // can fail, so that a caller never reads a stale pointer, and the id is judged only while
        // the window lives. `own` runs only when the object itself is asked.
        if (out == nullptr) return E_INVALIDARG;
        *out = nullptr;
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        if (!ChildId(varChild, &id) || !ValidId(id)) return E_INVALIDARG;
        if (IsItem(id)) return ItemText(id, method, out);
        if (id != CHILDID_SELF) return ForChild(id, [&](IAccessible* p, VARIANT self) { return (p->*method)(self, out); });
        return ReturnText(own(), out);
    }
    // A VT_I4 property, the same way.
    template <class F>
    HRESULT Value(VARIANT varChild, VARIANT* out, HRESULT (STDMETHODCALLTYPE IAccessible::*method)(VARIANT, VARIANT*),
                  F own) {
        if (out == nullptr) return E_INVALIDARG;
        ::VariantInit(out);
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        if (!ChildId(varChild, &id) || !ValidId(id)) return E_INVALIDARG;
        // Only the role and the state come through here, so anything that is not the role is the
        // state.
        if (IsItem(id)) return ReturnI4(method == &IAccessible::get_accRole ? m_items.Role() : ItemState(id), out);
        if (id != CHILDID_SELF) return ForChild(id, [&](IAccessible* p, VARIANT self) { return (p->*method)(self, out); });
        return ReturnI4(own(), out);
    }
    // Never returns success. It clears the result and tells a bad pointer or a dead window apart
    // from a property this object does not have.
    HRESULT NotOurs(VARIANT* out) const {
        if (out == nullptr) return E_INVALIDARG;
        ::VariantInit(out);
        if (!Alive()) return RPC_E_DISCONNECTED;
        return DISP_E_MEMBERNOTFOUND;
    }
    // Whether this object (or an item of it) has an action; other
    // children are asked of their own objects.
    HRESULT OwnAction(VARIANT varChild, long* id) const {
        if (!Alive()) return RPC_E_DISCONNECTED;
        if (!ChildId(varChild, id) || !ValidId(*id)) return E_INVALIDARG;
        // Every item can be selected, so it has an action whatever class its list is.
        if (IsItem(*id)) return S_OK;
        if (*id != CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
        return m_bClient && ActionOf(m_hwnd) != Action::None ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT NoAction(VARIANT varChild) const {
        if (!Alive()) return RPC_E_DISCONNECTED;
        long id = 0;
        if (!ChildId(varChild, &id) || !ValidId(id)) return E_INVALIDARG;
        return DISP_E_MEMBERNOTFOUND;
    }

    LONG State() const {
        LONG state = 0;
        if (!::IsWindowVisible(m_hwnd)) state |= STATE_SYSTEM_INVISIBLE;
        // A disabled window cannot take the focus, and neither can a hidden one, so focusable is
        // reported only for a window that is both enabled and visible.
        if (!::IsWindowEnabled(m_hwnd)) state |= STATE_SYSTEM_UNAVAILABLE;
        else if (!(state & STATE_SYSTEM_INVISIBLE)) state |= STATE_SYSTEM_FOCUSABLE;
        if (::GetFocus() == m_hwnd) state |= STATE_SYSTEM_FOCUSED;
        DWORD style = Style(m_hwnd);
        if (!m_bClient) {
            if (style & WS_THICKFRAME) state |= STATE_SYSTEM_SIZEABLE;
            // WS_CAPTION is made of two bits, one of which is WS_BORDER. Testing for any bit would
            // take a window with just a border for one that can be moved by its title.
            if ((style & WS_CAPTION) == WS_CAPTION) state |= STATE_SYSTEM_MOVEABLE;
            return state;
        }
        if (m_items.Multiple()) state |= STATE_SYSTEM_MULTISELECTABLE;
        std::wstring cls = ClassName(m_hwnd);
        if (IsTextEntry(cls)) {
            if (style & ES_READONLY) state |= STATE_SYSTEM_READONLY;
            if (style & ES_PASSWORD) state |= STATE_SYSTEM_PROTECTED;
        } else if (SameName(cls, L"Button")) {
            LRESULT check = ::SendMessageW(m_hwnd, BM_GETCHECK, 0, 0);
            // Push buttons have no check and answer 0, so this applies to every Button without
            // looking at its type.
            if (check == BST_CHECKED) state |= STATE_SYSTEM_CHECKED;
            if (check == BST_INDETERMINATE) state |= STATE_SYSTEM_MIXED;
            if (::SendMessageW(m_hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) state |= STATE_SYSTEM_PRESSED;
            // The push button that Enter presses in its dialog.
            if (::SendMessageW(m_hwnd, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) state |= STATE_SYSTEM_DEFAULT;
        }
        return state;
    }

public:
    // Public because TavStdAccessibleWindow below reads the handle directly.
    HWND m_hwnd;
    bool m_bClient;
    ListItems m_items;  // none unless a list's client object
};

}  // namespace

HWND TavStdAccessibleWindow(IUnknown* punk) {
    IAccessible* p = nullptr;
    if (punk == nullptr || FAILED(punk->QueryInterface(IID_IAccessible, (void**)&p)) || p == nullptr) return nullptr;
    // Only objects made by this class give up a window. Any other implementation of IAccessible
    // fails the cast and yields null.
    auto* std = dynamic_cast<StdAccessible*>(p);
    HWND hwnd = std != nullptr ? std->m_hwnd : nullptr;
    // The handle is copied out before this, because the release may drop the last reference and
    // take the object with it.
    p->Release();
    return hwnd;
}

BSTR TavAccessibleColumnName(HWND table, int column) {
    // The caller owns the string returned and frees it. Null means that there is no such column,
    // while an empty string stands for a column without a name.
    if (!::IsWindow(table) || column < 0) return nullptr;
    if (SameName(ClassName(table), L"SysListView32")) {
        wchar_t header[256] = {0};
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT;
        col.pszText = header;
        col.cchTextMax = 256;
        if (!::SendMessageW(table, LVM_GETCOLUMNW, (WPARAM)column, (LPARAM)&col)) return nullptr;
        const std::wstring name = WithoutMnemonic(header);
        return ::SysAllocStringLen(name.c_str(), (UINT)name.size());
    }
    // Other tables are asked by a registered message, whose number is the same for every window
    // that registers the name. It is looked up once and kept. The table answers nonzero and stores
    // a string through lParam, which is then the caller's to free.
    static const UINT s_message = ::RegisterWindowMessageW(TAV_ACCESSIBLE_COLUMN_NAME);
    BSTR name = nullptr;
    if (!::SendMessageW(table, s_message, (WPARAM)column, (LPARAM)&name)) {
        // A table may have stored a string and still refused. It is freed here, since the caller
        // is given null and could not do it.
        if (name != nullptr) ::SysFreeString(name);
        return nullptr;
    }
    return name != nullptr ? name : ::SysAllocString(L"");
}

// Gives the same label that get_accName uses for its name, and null for a window that is gone or
// of a class that takes none.
HWND TavAccessibleLabelOf(HWND hwnd) { return ::IsWindow(hwnd) ? LabelOf(hwnd) : nullptr; }

HRESULT CreateStdAccessibleObject(HWND hwnd, LONG idObject, REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_INVALIDARG;
    *ppvObject = nullptr;
    if (!::IsWindow(hwnd)) {
        ::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return E_INVALIDARG;
    }
    // Only the client area and the window as a whole are served. Other object ids, such as those
    // of a scroll bar or a caret, are refused.
    if (idObject != OBJID_CLIENT && idObject != OBJID_WINDOW) return E_INVALIDARG;
    StdAccessible* p = new StdAccessible(hwnd, idObject);
    HRESULT hr = p->QueryInterface(riid, ppvObject);
    // Drops the reference held since creation, once QueryInterface has taken one for the caller.
    // If the interface was refused, no reference is left and the object goes away here.
    p->Release();
    return hr;
}
