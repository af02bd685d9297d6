// Icons of the window system: the stock icons and LoadIcon.
#pragma once

#include "user/winuser.h"

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#define IDI_SHIELD MAKEINTRESOURCEW(32518)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// With a null instance and an IDI_ id: the stock icon at the system's icon
// size (SM_CXICON), a shared handle the caller must not destroy;
// IDI_WINLOGO is the application icon, as on later systems. Other ids with
// a null instance fail with ERROR_RESOURCE_NAME_NOT_FOUND. With an
// instance: the icon group of that name among the resources, at SM_CXICON,
// shared (ERROR_RESOURCE_NAME_NOT_FOUND when there is none). A null name
// fails with ERROR_INVALID_PARAMETER.
HICON LoadIconW(HINSTANCE inst, LPCWSTR name);
HICON LoadIconA(HINSTANCE inst, LPCSTR name);
#define LoadIcon LoadIconW

// The stock icons as the window system, the message box and the shell draw
// them (shared handles, never to be destroyed): TAVICON_HAND, _QUESTION,
// _EXCLAMATION, _ASTERISK, _APPLICATION, and the shell's _FOLDER,
// _DOCUMENT, _PDF, _DRIVE. size is 1 to 256 (16 and 32 are usual); other
// values and unknown kinds give NULL.
#define TAVICON_APPLICATION 0
#define TAVICON_HAND 1
#define TAVICON_QUESTION 2
#define TAVICON_EXCLAMATION 3
#define TAVICON_ASTERISK 4
#define TAVICON_FOLDER 5
#define TAVICON_DOCUMENT 6
#define TAVICON_PDF 7
#define TAVICON_DRIVE 8
#define TAVICON_COUNT 9
HICON TavGetStockIcon(int which, int size);
