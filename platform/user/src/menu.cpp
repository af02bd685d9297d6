// The menu model: menus and their items, kept in one process-wide table.
#include "user/menu.h"

#include "platform/user/src/menu_internal.h"
#include "resources/resources.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One entry of a menu. The type decides which field holds the content: text for strings, bitmap
// for MFT_BITMAP, data for owner-drawn items, nothing for separators. Bitmaps are plain handles
// that nothing here deletes, while a submenu is destroyed along with the menu that holds it.
struct Item {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    HMENU sub = nullptr;
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
    ULONG_PTR data = 0;
    HBITMAP bitmap = nullptr;
    std::wstring text;
};

struct Menu {
    bool popup = false;
    std::vector<Item> items;
};

// Type bits an item can carry, and state bits.
constexpr UINT kTypeBits = MFT_BITMAP | MFT_MENUBARBREAK | MFT_MENUBREAK | MFT_OWNERDRAW | MFT_RADIOCHECK |
                           MFT_SEPARATOR | MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
// MFS_GRAYED covers both the MF_GRAYED and MF_DISABLED bits, so either one passes this mask, and a
// test of state against MFS_GRAYED is true for either.
constexpr UINT kStateBits = MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT;
// Item flags of the old-style calls that describe the type; MF_USECHECKBITMAPS
// shares its bit with MFT_RADIOCHECK and is not a type.
constexpr UINT kFlagTypeBits = kTypeBits & ~MFT_RADIOCHECK;

// Guards the table and the handle counter. The mutex is not recursive: the public calls take it
// and the helpers expect it held, except Take and LoadTemplate, which lock for themselves and must
// be called without it. Item and Menu pointers are good only while it is held.
std::mutex g_menuLock;
std::map<HMENU, Menu> g_menus;
ULONG_PTR g_nextMenu = 0;

// The counter only grows, so a destroyed menu's handle does not soon come to mean another menu.
// The first handle is 0x00C00004, the next 0x00C00008. Indexing the map creates the empty entry.
HMENU NewMenu(bool popup) {
    // Handles are small even numbers above the resource ids, never reused soon.
    g_nextMenu += 4;
    HMENU h = (HMENU)(ULONG_PTR)(0x00C00000 + g_nextMenu);
    g_menus[h].popup = popup;
    return h;
}

// Sets the last error on a miss, so callers can simply return their failure value.
Menu* Find(HMENU h) {
    auto it = g_menus.find(h);
    if (it == g_menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return &it->second;
}

// Destroys a menu and everything below it. The items are moved out and the entry erased before the
// recursion, so a menu that is reachable from itself is found missing the second time and the walk
// ends. Unknown handles are skipped silently, since a submenu may have been destroyed on its own
// earlier.
void Destroy(HMENU h, int depth = 0) {
    auto it = g_menus.find(h);
    if (it == g_menus.end() || depth > 64) return;
    std::vector<Item> items = std::move(it->second.items);
    g_menus.erase(it);
    for (const Item& i : items)
        if (i.sub) Destroy(i.sub, depth + 1);
}

// An item by position in the menu itself, or by command in it and its
// submenus; sets *owner to the menu that holds it and *pos to its place.
Item* Locate(HMENU h, UINT item, bool byPosition, Menu** owner = nullptr, size_t* pos = nullptr, int depth = 0) {
    // Only the outermost menu reports a bad handle. A submenu handle that has since been destroyed
    // counts as having no match, and the search goes on with the next item.
    Menu* m = depth == 0 ? Find(h) : (g_menus.count(h) ? &g_menus[h] : nullptr);
    if (!m || depth > 64) return nullptr;
    if (byPosition) {
        if (item >= m->items.size()) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return nullptr;
        }
        if (owner) *owner = m;
        if (pos) *pos = item;
        return &m->items[item];
    }
    // The search is depth first: an item is tested before its own submenu, and that submenu before
    // the next item. With duplicate ids the first in this order wins. Popup items can match by id
    // too, but separators never do.
    for (size_t i = 0; i < m->items.size(); ++i) {
        Item& it = m->items[i];
        if (it.id == item && !(it.type & MFT_SEPARATOR)) {
            if (owner) *owner = m;
            if (pos) *pos = i;
            return &it;
        }
        if (it.sub)
            if (Item* found = Locate(it.sub, item, false, owner, pos, depth + 1)) return found;
    }
    // Only the outermost call sets the error, once the whole tree has been searched; a nested miss
    // is normal while later items remain.
    if (depth == 0) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return nullptr;
}

// The item that AppendMenu, InsertMenu and ModifyMenu describe.
bool FromFlags(UINT flags, UINT_PTR id, LPCWSTR content, Item* out) {
    Item it;
    it.type = flags & kFlagTypeBits;
    it.state = flags & kStateBits;
    // For a popup the id argument is really the submenu's handle. It must name a live menu, and
    // its low 32 bits also become the item's id.
    if (flags & MF_POPUP) {
        it.sub = (HMENU)id;
        if (!g_menus.count(it.sub)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
    }
    it.id = (UINT)id;
    // The order decides when flags are combined: separator beats bitmap, and bitmap beats
    // owner-draw. A separator keeps only its break bits and loses id and submenu. With none of
    // these flags, content is text, and null leaves it empty.
    if (flags & MF_SEPARATOR) {
        it.type = MFT_SEPARATOR | (it.type & (MFT_MENUBARBREAK | MFT_MENUBREAK));
        it.id = 0;
        it.sub = nullptr;
    } else if (flags & MF_BITMAP) {
        it.bitmap = (HBITMAP)content;
    } else if (flags & MF_OWNERDRAW) {
        it.data = (ULONG_PTR)content;
    } else if (content) {
        it.text = content;
    }
    *out = std::move(it);
    return true;
}

// Copies at most cch - 1 characters, always ends them with a zero, and returns the count without
// it. "Open" into a buffer of 3 gives "Op" and returns 2.
size_t CopyText(const std::wstring& text, LPWSTR buffer, size_t cch) {
    if (!buffer || cch == 0) return 0;
    size_t n = std::min(text.size(), cch - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

// Two structure sizes are accepted: the full one and the shorter one that stops before hbmpItem.
// Code that touches hbmpItem must therefore test for the full size first, or it would reach past a
// short caller's structure.
bool SizeOk(UINT cbSize) {
    if (cbSize == sizeof(MENUITEMINFOW) || cbSize == offsetof(MENUITEMINFOW, hbmpItem)) return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// Applies the masked fields of info to the item.
bool Apply(Item& it, LPCMENUITEMINFOW info) {
    UINT mask = info->fMask;
    // The submenu is checked before anything is written. It is the only way to fail, so a false
    // return leaves the item as it was.
    if (mask & MIIM_SUBMENU) {
        if (info->hSubMenu && !g_menus.count(info->hSubMenu)) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return false;
        }
    }
    // MIIM_TYPE sets type and content together, with dwTypeData read as a bitmap handle or as text
    // depending on the type. MIIM_FTYPE and MIIM_STRING, below, set the two separately.
    if (mask & MIIM_TYPE) {
        it.type = info->fType & kTypeBits;
        if (it.type & MFT_BITMAP) {
            it.bitmap = (HBITMAP)info->dwTypeData;
            it.text.clear();
        } else if (it.type & (MFT_SEPARATOR | MFT_OWNERDRAW)) {
            it.text.clear();
        } else {
            it.text = info->dwTypeData ? info->dwTypeData : L"";
        }
    }
    if (mask & MIIM_FTYPE) {
        it.type = info->fType & kTypeBits;
        if (it.type & MFT_SEPARATOR) it.text.clear();
    }
    if (mask & MIIM_STRING) it.text = info->dwTypeData ? info->dwTypeData : L"";
    if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFOW)) it.bitmap = info->hbmpItem;
    if (mask & MIIM_STATE) it.state = info->fState & kStateBits;
    if (mask & MIIM_ID) it.id = info->wID;
    if (mask & MIIM_SUBMENU) it.sub = info->hSubMenu;
    if (mask & MIIM_CHECKMARKS) {
        it.checked = info->hbmpChecked;
        it.unchecked = info->hbmpUnchecked;
    }
    if (mask & MIIM_DATA) it.data = info->dwItemData;
    return true;
}

void ClearDefault(Menu& m) {
    for (Item& i : m.items) i.state &= ~MFS_DEFAULT;
}

// Puts the item before the given position or command. A position at or past the end appends, which
// is how AppendMenuW's (UINT)-1 works. A command may be found in a submenu; the item then goes
// into that submenu, so owner and not the menu passed in is changed.
BOOL InsertAt(HMENU menu, UINT position, bool byPosition, Item&& item) {
    Menu* m = Find(menu);
    if (!m) return FALSE;
    Menu* owner = m;
    size_t at = m->items.size();
    if (byPosition) {
        if (position < m->items.size()) at = position;
    } else if (!Locate(menu, position, false, &owner, &at)) {
        return FALSE;
    }
    // An incoming default item takes the mark from the others in the same menu. This comes before
    // the insertion, which would otherwise have the new item's own mark cleared too.
    if (item.state & MFS_DEFAULT) ClearDefault(*owner);
    owner->items.insert(owner->items.begin() + (std::ptrdiff_t)at, std::move(item));
    return TRUE;
}

BOOL Take(HMENU menu, UINT position, UINT flags, bool destroy) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Menu* owner = nullptr;
    size_t at = 0;
    Item* it = Locate(menu, position, (flags & MF_BYPOSITION) != 0, &owner, &at);
    if (!it) return FALSE;
    // The submenu handle is read first because the erase invalidates the item pointer. RemoveMenu
    // passes destroy as false, so the submenu stays in the table and its handle can be used again.
    HMENU sub = it->sub;
    owner->items.erase(owner->items.begin() + (std::ptrdiff_t)at);
    if (destroy && sub) Destroy(sub);
    return TRUE;
}

// ---------------------------------------------------------------- templates
class Reader {
public:
    // Reads little-endian values byte by byte, so the template needs no alignment in memory. A
    // failed read or seek clears m_ok, and nothing sets it again, so a caller can do several reads
    // and test ok() once. Reads past the end give 0.
    Reader(const BYTE* base, size_t size) : m_base(base), m_size(size) {}
    bool ok() const { return m_ok; }
    size_t offset() const { return m_at; }
    // Seeking exactly to the end is allowed; a seek beyond it fails and leaves the position
    // unchanged.
    void seek(size_t at) {
        if (at > m_size) m_ok = false;
        else m_at = at;
    }
    WORD u16() {
        if (m_at + 2 > m_size) {
            m_ok = false;
            return 0;
        }
        WORD v = (WORD)(m_base[m_at] | (m_base[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    DWORD u32() {
        DWORD lo = u16();
        return lo | ((DWORD)u16() << 16);
    }
    std::wstring sz() {
        std::wstring s;
        for (;;) {
            WORD c = u16();
            if (!m_ok || c == 0) break;
            // Template text is UTF-16, and a surrogate pair becomes a single character: 0xD83D
            // 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A high surrogate without its low
            // half fails the whole read.
            if (c >= 0xD800 && c < 0xDC00) {
                WORD d = u16();
                if (d >= 0xDC00 && d < 0xE000) {
                    s.push_back((wchar_t)(0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00)));
                    continue;
                }
                m_ok = false;
                break;
            }
            s.push_back((wchar_t)c);
        }
        return s;
    }
    // Rounds up to a multiple of 4 counted from the template's start, not from the memory address:
    // 18 becomes 20, and 20 stays.
    void align4() { seek((m_at + 3) & ~(size_t)3); }

private:
    const BYTE* m_base;
    size_t m_size;
    size_t m_at = 0;
    bool m_ok = true;
};

// Reads one level of a version 0 template: flags, then an id for ordinary items only, then text. A
// popup's own items follow it directly and are read by recursion. Each level ends at the item
// carrying MF_END; if the data runs out first, the ok() tests fail the load and stop the loop.
bool ReadItems(Reader& r, Menu* m, std::vector<HMENU>& made, int depth) {
    if (depth > 32) return false;
    for (;;) {
        WORD flags = r.u16();
        Item it;
        if (flags & MF_POPUP) {
            it.text = r.sz();
            if (!r.ok()) return false;
            it.sub = NewMenu(true);
            // Recorded at once, because the item is not attached to its parent until its whole
            // submenu has been read; a failure in between would leave the new menu reachable only
            // through this list.
            made.push_back(it.sub);
            it.id = (UINT)(ULONG_PTR)it.sub;
            if (!ReadItems(r, &g_menus[it.sub], made, depth + 1)) return false;
        } else {
            it.id = r.u16();
            it.text = r.sz();
            if (!r.ok()) return false;
            // An ordinary item with id 0 and no text stands for a separator, unless its flags say
            // it is a bitmap or owner-drawn.
            if (it.id == 0 && it.text.empty() && !(flags & (MF_BITMAP | MF_OWNERDRAW))) flags |= MF_SEPARATOR;
        }
        it.type = flags & kFlagTypeBits;
        if (it.type & MFT_SEPARATOR) it.text.clear();
        // MF_END has the same bit as MF_HILITE, 0x80, so the state is masked more tightly than
        // kStateBits; otherwise the last item of each level would load highlighted.
        it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m->items.push_back(std::move(it));
        // Pointers into the table stay valid: std::map never moves its values.
        if (flags & MF_END) return true;
    }
}

// Reads one level of a version 1 template, where type, state and id are full 32-bit values and a
// separate word holds the popup and end marks. Text is padded to a 4-byte offset, so align4 must
// come before the help id or the next item is read.
bool ReadItemsEx(Reader& r, Menu* m, std::vector<HMENU>& made, int depth) {
    if (depth > 32) return false;
    for (;;) {
        Item it;
        it.type = r.u32() & kTypeBits;
        it.state = r.u32() & kStateBits;
        it.id = r.u32();
        WORD flags = r.u16();
        it.text = r.sz();
        r.align4();
        if (!r.ok()) return false;
        if (it.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)) it.text.clear();
        if (flags & 0x01) {
            r.u32();  // help id
            it.sub = NewMenu(true);
            made.push_back(it.sub);
            if (!ReadItemsEx(r, &g_menus[it.sub], made, depth + 1)) return false;
        }
        m->items.push_back(std::move(it));
        if (flags & MF_END) return true;
    }
}

HMENU LoadTemplate(const BYTE* bytes, size_t size) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Reader r(bytes, size);
    WORD version = r.u16();
    WORD offset = r.u16();
    if (!r.ok() || version > 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HMENU top = NewMenu(false);
    std::vector<HMENU> made{top};
    // The offset counts from the end of the 4-byte header, so an offset of 4 puts the first item
    // at byte 8.
    r.seek(4 + (size_t)offset);
    bool ok = r.ok();
    // A template that ends after its header is an empty menu.
    if (ok && r.offset() < size)
        ok = version == 0 ? ReadItems(r, &g_menus[top], made, 0) : ReadItemsEx(r, &g_menus[top], made, 0);
    if (!ok) {
        // Every menu made so far is in the list, nested ones included, so each is erased directly.
        // Destroying only top would miss submenus not yet attached to a parent.
        for (HMENU h : made) g_menus.erase(h);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return top;
}

}  // namespace

HMENU CreateMenu() {
    std::lock_guard<std::mutex> lock(g_menuLock);
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    std::lock_guard<std::mutex> lock(g_menuLock);
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    if (!Find(menu)) return FALSE;
    Destroy(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    return g_menus.count(menu) != 0;
}

// The handle is checked first so that a bad menu is reported before a bad item description.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR item) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    if (!Find(menu)) return FALSE;
    Item it;
    if (!FromFlags(flags, id, item, &it)) return FALSE;
    return InsertAt(menu, (UINT)-1, true, std::move(it));
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR item) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    if (!Find(menu)) return FALSE;
    Item it;
    if (!FromFlags(flags, id, item, &it)) return FALSE;
    return InsertAt(menu, position, (flags & MF_BYPOSITION) != 0, std::move(it));
}

BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR item) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Item* it = Locate(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!it) return FALSE;
    Item repl;
    if (!FromFlags(flags, id, item, &repl)) return FALSE;
    // The replacement starts blank, so what must survive is carried over: the check-mark bitmaps,
    // and the item's data unless the owner-draw flag supplies new data.
    repl.checked = it->checked;
    repl.unchecked = it->unchecked;
    if (!(flags & MF_OWNERDRAW)) repl.data = it->data;
    HMENU old = it->sub;
    *it = std::move(repl);
    // The old submenu goes only if the item no longer refers to it, so modifying a popup with the
    // same handle keeps its submenu alive.
    if (old && old != it->sub) Destroy(old);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Take(menu, position, flags, true); }

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Take(menu, position, flags, false); }

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    if (!Find(menu)) return FALSE;
    if (!info || !SizeOk(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The item starts from the defaults, so fields the mask leaves out stay at an enabled,
    // unchecked string item with id 0.
    Item it;
    if (!Apply(it, info)) return FALSE;
    return InsertAt(menu, item, byPosition != FALSE, std::move(it));
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    if (!info || !SizeOk(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Item* it = Locate(menu, item, byPosition != FALSE);
    if (!it) return FALSE;
    UINT mask = info->fMask;
    bool isText = !(it->type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW));
    // On entry cch is the buffer's room including the final zero; on return it is the number of
    // characters without it. For "Open", no buffer gives 4, while a buffer of 3 gives "Op" and 2.
    // Items that hold no text give 0.
    auto giveText = [&] {
        if (!isText) {
            info->cch = 0;
            return;
        }
        if (info->dwTypeData && info->cch)
            info->cch = (UINT)CopyText(it->text, info->dwTypeData, info->cch);
        else
            info->cch = (UINT)it->text.size();
    };
    if (mask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it->type;
    if (mask & MIIM_TYPE) {
        if (it->type & MFT_BITMAP)
            info->dwTypeData = (LPWSTR)it->bitmap;
        else
            giveText();
    } else if (mask & MIIM_STRING) {
        giveText();
    }
    if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFOW)) info->hbmpItem = it->bitmap;
    if (mask & MIIM_STATE) info->fState = it->state;
    if (mask & MIIM_ID) info->wID = it->id;
    if (mask & MIIM_SUBMENU) info->hSubMenu = it->sub;
    if (mask & MIIM_CHECKMARKS) {
        info->hbmpChecked = it->checked;
        info->hbmpUnchecked = it->unchecked;
    }
    if (mask & MIIM_DATA) info->dwItemData = it->data;
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    if (!info || !SizeOk(info->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Menu* owner = nullptr;
    Item* it = Locate(menu, item, byPosition != FALSE, &owner);
    if (!it) return FALSE;
    // The changes go to a copy, so a failed Apply leaves the menu untouched. If the item becomes
    // the default, the old mark is cleared before the copy, which carries the new mark, is stored.
    Item copy = *it;
    if (!Apply(copy, info)) return FALSE;
    if ((copy.state & MFS_DEFAULT) && !(it->state & MFS_DEFAULT)) ClearDefault(*owner);
    *it = std::move(copy);
    return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Item* it = Locate(menu, position, (flags & MF_BYPOSITION) != 0);
    if (!it) return FALSE;
    it->unchecked = unchecked;
    it->checked = checked;
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Menu* m = Find(menu);
    return m ? (int)m->items.size() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    const Item* it = position < 0 ? nullptr : Locate(menu, (UINT)position, true);
    // Popup items answer -1, the same as a missing item; GetSubMenu tells the two apart.
    if (!it || it->sub) return (UINT)-1;
    return it->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    const Item* it = position < 0 ? nullptr : Locate(menu, (UINT)position, true);
    return it ? it->sub : nullptr;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    const Item* it = Locate(menu, id, (flags & MF_BYPOSITION) != 0);
    if (!it) return (UINT)-1;
    UINT state = it->type | it->state;
    // For a popup the second byte is the submenu's item count and only the low byte keeps flags. A
    // checked popup with 5 items gives 0x10 | 0x08 | 0x500 = 0x518. The count stops at 255 so that
    // it cannot spill into higher bits.
    if (it->sub) {
        auto sub = g_menus.find(it->sub);
        UINT count = sub == g_menus.end() ? 0 : (UINT)sub->second.items.size();
        state = MF_POPUP | (state & 0xFF) | (std::min(count, 0xFFu) << 8);
    }
    return state;
}

int GetMenuStringW(HMENU menu, UINT id, LPWSTR buffer, int cch, UINT flags) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    // Emptied before the lookup, so the caller has a valid string even when the item is missing or
    // holds no text.
    if (buffer && cch > 0) buffer[0] = 0;
    const Item* it = Locate(menu, id, (flags & MF_BYPOSITION) != 0);
    if (!it || (it->type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW))) return 0;
    if (!buffer) return (int)it->text.size();
    return cch > 0 ? (int)CopyText(it->text, buffer, (size_t)cch) : 0;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT check) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Item* it = Locate(menu, id, (check & MF_BYPOSITION) != 0);
    if (!it) return (DWORD)-1;
    // Returns the earlier check bit, MF_CHECKED or 0, which stays distinct from the -1 of a
    // missing item. Other state bits are kept.
    DWORD previous = it->state & MF_CHECKED;
    it->state = (it->state & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Item* it = Locate(menu, id, (enable & MF_BYPOSITION) != 0);
    // A missing item gives -1, which is nonzero like a previously disabled one, so callers must
    // compare with -1 and not just test for true.
    if (!it) return -1;
    BOOL previous = (BOOL)(it->state & (MF_GRAYED | MF_DISABLED));
    it->state = (it->state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

// Marks one item of a range and clears the rest: positions 2 to 5 with 3 chosen leave only 3
// checked as a radio item. By command, all three ids must lie in the same menu, though it may be a
// submenu. Every check comes before the first change, so a failure alters nothing.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Menu* owner = nullptr;
    size_t from = 0, to = 0, on = 0;
    if (flags & MF_BYPOSITION) {
        owner = Find(menu);
        if (!owner) return FALSE;
        from = first;
        to = last;
        on = check;
    } else {
        Menu* lastOwner = nullptr;
        Menu* checkOwner = nullptr;
        if (!Locate(menu, first, false, &owner, &from) || !Locate(menu, last, false, &lastOwner, &to) ||
            !Locate(menu, check, false, &checkOwner, &on))
            return FALSE;
        if (lastOwner != owner || checkOwner != owner) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    if (from > to || to >= owner->items.size() || on < from || on > to) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (size_t i = from; i <= to; ++i) {
        Item& it = owner->items[i];
        // Separators inside the range are left alone; if the chosen position is one, the group
        // ends with no item marked.
        if (it.type & MFT_SEPARATOR) continue;
        if (i == on) {
            it.type |= MFT_RADIOCHECK;
            it.state |= MFS_CHECKED;
        } else {
            it.type &= ~MFT_RADIOCHECK;
            it.state &= ~MFS_CHECKED;
        }
    }
    return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Menu* m = Find(menu);
    if (!m) return FALSE;
    // An item of -1 just removes the default mark, and succeeds even if there was none.
    if (item == (UINT)-1) {
        ClearDefault(*m);
        return TRUE;
    }
    size_t at = 0;
    if (byPosition) {
        if (item >= m->items.size()) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        at = item;
    } else {
        // By command only among the menu's own items.
        at = m->items.size();
        for (size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].id == item && !(m->items[i].type & MFT_SEPARATOR)) {
                at = i;
                break;
            }
        if (at == m->items.size()) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
    }
    ClearDefault(*m);
    m->items[at].state |= MFS_DEFAULT;
    return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    Menu* m = Find(menu);
    // Each round handles one menu and, with GMDI_GOINTOPOPUPS, moves down into the default item's
    // submenu. The depth limit ends the walk when menus contain each other, and the answer is then
    // -1.
    for (int depth = 0; m && depth < 64; ++depth) {
        size_t at = 0;
        while (at < m->items.size() && !(m->items[at].state & MFS_DEFAULT)) ++at;
        if (at == m->items.size()) return (UINT)-1;
        const Item& it = m->items[at];
        if ((it.state & MFS_GRAYED) && !(flags & GMDI_USEDISABLED)) return (UINT)-1;
        UINT answer = byPosition ? (UINT)at : it.id;
        if (!(flags & GMDI_GOINTOPOPUPS) || !it.sub) return answer;
        // A submenu without a default item of its own answers the popup item.
        auto sub = g_menus.find(it.sub);
        if (sub == g_menus.end()) return answer;
        bool has = false;
        // A default in the submenu counts only if the flags would let it be returned. A grayed one
        // is ignored without GMDI_USEDISABLED, so the popup item is answered instead of -1.
        for (const Item& s : sub->second.items)
            if ((s.state & MFS_DEFAULT) && (!(s.state & MFS_GRAYED) || (flags & GMDI_USEDISABLED))) has = true;
        if (!has) return answer;
        m = &sub->second;
    }
    return (UINT)-1;
}

HMENU LoadMenuIndirectW(const MENUTEMPLATEW* tmpl) {
    if (!tmpl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A template in memory carries no size: read until its last item.
    return LoadTemplate((const BYTE*)tmpl, (size_t)1 << 30);
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    HRSRC res = FindResourceW(instance, name, RT_MENU);
    if (!res) return nullptr;
    HGLOBAL data = LoadResource(instance, res);
    const BYTE* bytes = data ? (const BYTE*)LockResource(data) : nullptr;
    if (!bytes) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // The resource's real size bounds the reader, so a truncated menu fails to load instead of
    // being read past its end.
    return LoadTemplate(bytes, SizeofResource(instance, res));
}

namespace tuser::menus {

// Copies the items under the lock so that the caller can work on them without it; later changes to
// the menu do not show in the copy. An unknown menu returns false, leaves out untouched and sets
// no last error.
bool Snapshot(HMENU menu, std::vector<ItemView>* out) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    auto it = g_menus.find(menu);
    if (it == g_menus.end()) return false;
    out->clear();
    for (const Item& i : it->second.items) {
        ItemView v;
        v.type = i.type;
        v.state = i.state;
        v.id = i.id;
        v.sub = i.sub;
        v.bitmap = i.bitmap;
        v.checked = i.checked;
        v.unchecked = i.unchecked;
        v.data = i.data;
        v.text = i.text;
        out->push_back(std::move(v));
    }
    return true;
}

// Changes only the highlight bit of one item, by position in this menu alone. It does not clear
// the highlight elsewhere, so moving it takes two calls.
bool SetHilite(HMENU menu, UINT pos, bool on) {
    std::lock_guard<std::mutex> lock(g_menuLock);
    auto it = g_menus.find(menu);
    if (it == g_menus.end() || pos >= it->second.items.size()) return false;
    UINT& state = it->second.items[pos].state;
    state = on ? (state | MFS_HILITE) : (state & ~MFS_HILITE);
    return true;
}

}  // namespace tuser::menus
