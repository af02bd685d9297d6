// Tracking of popup menus and menu bars: the modal menu loop.
#include "platform/user/src/menu_internal.h"

namespace tuser::menus {

bool PopupItemRect(HMENU, UINT, RECT*) { return false; }
bool BarTracked(HWND) { return false; }
bool DefSysCommand(HWND, WPARAM, LPARAM) { return false; }
bool DefSysKey(HWND, UINT, WPARAM, LPARAM) { return false; }

}  // namespace tuser::menus
