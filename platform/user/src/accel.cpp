// Accelerator tables and their translation into commands.
#include "user/input.h"
#include "user/menu.h"

#include "platform/user/src/menu_internal.h"

#include "resources/resources.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

// Guards both maps and g_next. TranslateAcceleratorW copies the entries out and lets go of it
// before sending any message, because a window procedure may call back into these functions and
// this mutex cannot be taken twice by one thread.
std::mutex g_lock;
std::map<HACCEL, std::vector<ACCEL>> g_tables;
std::map<const void*, HACCEL> g_loaded;  // resource bytes -> table
ULONG_PTR g_next = 0;

// Together 0x1F, so masking with it also drops the 0x80 end mark of resource entries.
constexpr BYTE kFlagBits = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

// The caller holds g_lock. Handles run 0x00D00004, 0x00D00008 and so on; the counter is not wound
// back when a table is destroyed, so a stale handle finds no table instead of a newer one.
HACCEL Insert(std::vector<ACCEL> entries) {
    g_next += 4;
    HACCEL h = (HACCEL)(ULONG_PTR)(0x00D00000 + g_next);
    g_tables[h] = std::move(entries);
    return h;
}

bool Down(int vk) { return GetKeyState(vk) < 0; }

}  // namespace

HACCEL CreateAcceleratorTableW(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<ACCEL> table(entries, entries + count);
    for (ACCEL& a : table) a.fVirt &= kFlagBits;
    std::lock_guard<std::mutex> lock(g_lock);
    return Insert(std::move(table));
}

// Null `entries` asks for the table's size. Otherwise the answer is the number copied: room for 2
// of 5 entries copies 2, and a negative count copies none.
int CopyAcceleratorTableW(HACCEL table, LPACCEL entries, int count) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_tables.find(table);
    if (it == g_tables.end()) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return 0;
    }
    int n = (int)it->second.size();
    if (!entries) return n;
    if (count < n) n = count < 0 ? 0 : count;
    for (int i = 0; i < n; ++i) entries[i] = it->second[(size_t)i];
    return n;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_tables.erase(table)) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return FALSE;
    }
    // Forget the resource this table was loaded from, or the next LoadAcceleratorsW would answer
    // the dead handle. Insert gives each table its own handle, so one hit is enough.
    for (auto it = g_loaded.begin(); it != g_loaded.end(); ++it)
        if (it->second == table) {
            g_loaded.erase(it);
            break;
        }
    return TRUE;
}

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
    HRSRC res = FindResourceW(instance, name, RT_ACCELERATOR);
    if (!res) return nullptr;
    HGLOBAL data = LoadResource(instance, res);
    const BYTE* bytes = data ? (const BYTE*)LockResource(data) : nullptr;
    DWORD size = SizeofResource(instance, res);
    if (!bytes || size < 8) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_lock);
    // The address of the resource's bytes is the key: loading the same resource again answers the
    // same handle without parsing it twice.
    auto known = g_loaded.find(bytes);
    if (known != g_loaded.end()) return known->second;
    // 8-byte entries: WORD flags, key, command, padding; 0x80 marks the last.
    std::vector<ACCEL> table;
    // Reads whole entries, low byte first. Bytes 81 00 53 00 10 00 give flags 0x81, key 0x53 and
    // command 0x10; fVirt keeps 0x01 (FVIRTKEY) and the 0x80 ends the loop.
    for (DWORD at = 0; at + 8 <= size; at += 8) {
        WORD flags = (WORD)(bytes[at] | (bytes[at + 1] << 8));
        ACCEL a;
        a.fVirt = (BYTE)(flags & kFlagBits);
        a.key = (WORD)(bytes[at + 2] | (bytes[at + 3] << 8));
        a.cmd = (WORD)(bytes[at + 4] | (bytes[at + 5] << 8));
        table.push_back(a);
        if (flags & 0x80) break;
    }
    HACCEL h = Insert(std::move(table));
    g_loaded[bytes] = h;
    return h;
}

namespace {
// The popups from `menu` down to the one that holds the command.
bool PathTo(HMENU menu, UINT cmd, std::vector<std::pair<HMENU, int>>* path, int depth = 0) {
    std::vector<tuser::menus::ItemView> items;
    // The depth limit ends the recursion should a menu contain itself.
    if (depth > 32 || !tuser::menus::Snapshot(menu, &items)) return false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].sub && items[i].id == cmd && !(items[i].type & MFT_SEPARATOR)) return true;
        if (items[i].sub) {
            // Each pair is a popup and its position in its parent, as WM_INITMENUPOPUP wants them.
            // Popups that lead nowhere are popped again, so an item of the top menu leaves the
            // path empty.
            path->push_back({items[i].sub, (int)i});
            if (PathTo(items[i].sub, cmd, path, depth + 1)) return true;
            path->pop_back();
        }
    }
    return false;
}

// False as well when the window has no menu or the menu lacks the command, so that the command is
// still sent.
bool MenuItemDisabled(HWND hwnd, UINT cmd) {
    HMENU menu = GetMenu(hwnd);
    std::vector<std::pair<HMENU, int>> path;
    if (!menu || !IsMenu(menu) || !PathTo(menu, cmd, &path)) return false;
    // The handlers may enable or grey items, so they must run before the state is read. For a
    // minimized window or during mouse capture the state is taken as it stands.
    if (!IsIconic(hwnd) && !GetCapture()) {
        SendMessageW(hwnd, WM_INITMENU, (WPARAM)menu, 0);
        for (const auto& p : path)
            if (IsWindow(hwnd)) SendMessageW(hwnd, WM_INITMENUPOPUP, (WPARAM)p.first, MAKELPARAM(p.second, 0));
    }
    UINT state = GetMenuState(menu, cmd, MF_BYCOMMAND);
    return state != (UINT)-1 && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}
}  // namespace

int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg) {
    if (!msg) return 0;
    UINT m = msg->message;
    bool keyDown = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    bool character = m == WM_CHAR || m == WM_SYSCHAR;
    std::vector<ACCEL> entries;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_tables.find(table);
        // The handle is checked before the kind of message, so a bad one sets the error for any
        // message.
        if (it == g_tables.end()) {
            SetLastError(ERROR_INVALID_ACCEL_HANDLE);
            return 0;
        }
        if (!keyDown && !character) return 0;
        entries = it->second;
    }
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Bit 29 of lParam: Alt was held (the context code of WM_SYS* messages).
    bool altContext = (msg->lParam & 0x20000000) != 0;
    BYTE mods = 0;
    if (Down(VK_SHIFT)) mods |= FSHIFT;
    if (Down(VK_CONTROL)) mods |= FCONTROL;
    if (Down(VK_MENU) || altContext) mods |= FALT;
    for (const ACCEL& a : entries) {
        bool match;
        // Ctrl+S is stored as FVIRTKEY | FCONTROL (0x09) with key 0x53. Ctrl alone gives mods 0x08
        // and matches; Ctrl+Shift gives 0x0C and does not. FNOINVERT takes no part.
        if (keyDown) {
            // Virtual keys need exactly the modifiers of the entry.
            match = (a.fVirt & FVIRTKEY) && a.key == (WORD)msg->wParam &&
                    (a.fVirt & (FSHIFT | FCONTROL | FALT)) == (mods & (FSHIFT | FCONTROL | FALT));
        } else {
            // Characters already carry Shift and Ctrl; only Alt must agree.
            match = !(a.fVirt & FVIRTKEY) && a.key == (WORD)msg->wParam &&
                    ((a.fVirt & FALT) != 0) == altContext;
        }
        if (!match) continue;
        // A command of the window's menu: the menu is prepared as if it were
        // about to open, and a disabled item takes the key without a command.
        if (a.cmd < 0xF000 && MenuItemDisabled(hwnd, a.cmd)) return 1;
        // Commands from 0xF000 up go out as system commands, without the menu check. For the
        // others the 1 in the high word tells the window that an accelerator sent them.
        if (a.cmd >= 0xF000)
            SendMessageW(hwnd, WM_SYSCOMMAND, a.cmd, 0);
        else
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
