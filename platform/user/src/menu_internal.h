// Internals shared by the menu model, the menu bar and menu tracking.
#pragma once

#include "platform/user/src/user_internal.h"

#include <string>
#include <vector>

namespace tuser::menus {

// A copy of one item of the model.
struct ItemView {
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU sub = nullptr;
    HBITMAP bitmap = nullptr;
    HBITMAP checked = nullptr;
    HBITMAP unchecked = nullptr;
    ULONG_PTR data = 0;
    std::wstring text;
};

// The items of a menu, in order; false for a handle that is no menu.
bool Snapshot(HMENU menu, std::vector<ItemView>* out);
// Sets or clears MFS_HILITE of the item at a position.
bool SetHilite(HMENU menu, UINT pos, bool on);

// An item laid out: its rectangle (bar: window coordinates; popup: client
// coordinates of the popup window) and the column of its shortcut text.
struct Placed {
    ItemView item;
    RECT rc{0, 0, 0, 0};
};

// The font of menus (shared, never deleted) and the text of an item split
// at its tab into label and shortcut.
HFONT MenuFont();
void SplitText(const std::wstring& text, std::wstring* label, std::wstring* shortcut);
// The mnemonic character of a label (upper-cased), 0 when none.
wchar_t Mnemonic(const std::wstring& text);

// ---------------------------------------------------------------- the bar
// Height of the menu bar of a window whose bar is `width` pixels wide (0
// when the window has no menu).
int BarHeight(Window* w, int width);
// The bar's rectangle in window coordinates (empty without a menu).
RECT BarRect(Window* w);
// Items of the bar laid out in window coordinates.
std::vector<Placed> LayoutBar(Window* w);
void PaintBar(Window* w, HDC windowDC);
// WM_NCCALCSIZE: moves the top of the client rectangle below the bar.
void FitBar(Window* w, const RECT& window, RECT* client);
// The point (window coordinates) is on the bar.
bool BarHit(Window* w, POINT windowPt);
// The window's own copy of the system menu (made on first use).
HMENU SystemMenuOf(HWND hwnd);
// Repaints the bar now.
void RedrawBar(HWND hwnd);
// The window is being destroyed: its menu and system menu go.
void WindowGone(HWND hwnd);

// ---------------------------------------------------------------- tracking
// The screen rectangle of an item of a popup menu open on this thread.
bool PopupItemRect(HMENU menu, UINT pos, RECT* rc);
// The bar of the window is being tracked.
bool BarTracked(HWND hwnd);
// DefWindowProc's share of the menu: SC_KEYMENU, SC_MOUSEMENU, the Alt and
// F10 keys, WM_SYSCHAR. True when handled.
bool DefSysCommand(HWND hwnd, WPARAM cmd, LPARAM lParam);
bool DefSysKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace tuser::menus
