// The registered window messages and registry section names of the bar
// layer. All of them, with the shared objects of toolbars and buttons, are
// made in one place (src/RuzaBarStatics.cpp) in a fixed order before the
// application starts, and destroyed in the reverse order at exit.
#pragma once

#include "core/cstring.h"
#include "core/types.h"

// Messages of the bars, the customization dialogs and the frames.
extern UINT VERUDAVODU_POPUPMENU;        // wParam the bar's HWND, lParam the screen point
extern UINT VERUDAVODU_CUSTOMIZE;        // wParam customize mode on
extern UINT VERUDAVODU_CREATE;           // lParam the new toolbar's name; answers the toolbar
extern UINT VERUDAVODU_DELETE;           // lParam the toolbar; non-zero when deleted
extern UINT VERUDAVODU_CUSTOMIZEHELP;    // wParam the active page, lParam the sheet
extern UINT VERUDAVODU_RESETTOOLBAR;     // wParam the toolbar's resource id
extern UINT VERUDAVODU_RESETMENU;        // wParam the menu resource id
extern UINT VERUDAVODU_SHOWREGULARMENU;  // registered only
extern UINT VERUDAVODU_RESETCONTEXTMENU; // wParam the context menu id, lParam its bar
extern UINT VERUDAVODU_RESETKEYBAORD;    // the name is spelled so on purpose
extern UINT VERUDAVODU_RESETRPROMPT;     // posted to a toolbar: ask, then reset
extern UINT RUZAM_ON_AFTER_SHELL_COMMAND;  // registered only
extern UINT VERUDAVODU__GETDOCUMENTCOLORS; // wParam the command, lParam the colour list

// Registry sections of the bar layer's state.
extern const CString g_strRuzaToolbarProfile;        // "VERUdavOdus"
extern const CString g_strRuzaMenuBarProfile;        // "RuzaMenuBar"
extern const CString g_strRuzaUserToolsProfile;      // "RuzaUserToolsManager"
extern const CString g_strRuzaUserToolsEntry;        // "Tools"
extern const CString g_strRuzaTearOffBarsProfile;    // "ControlBars-TearOff"
extern const CString g_strRuzaContextMenuProfile;    // "RuzaContextMenuManager"
extern const CString g_strRuzaMouseProfile;          // "RuzaMouseManager"
extern const CString g_strRuzaMouseEntry;            // "Mouse"
extern const CString g_strRuzaKeyboardProfile;      // "RuzaKeyboardManager"
// Placed between the texts of several keys of one command.
extern const CString g_strRuzaAccelSeparator;        // "; "
// Stands for "&&" while single mnemonic marks are removed from a text.
extern const CString g_strRuzaMnemonicPlaceholder;   // two U+0001
