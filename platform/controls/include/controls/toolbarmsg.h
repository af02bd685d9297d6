// The toolbar control's queries that bar windows of the class library and
// the layer answer: a button's description, the count, a button's place
// and its text. No toolbar control window class is registered.
#pragma once

#include "user/user.h"

typedef struct _TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[sizeof(void*) - 2];
    DWORD_PTR dwData;
    INT_PTR iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;

#define TB_GETBUTTON (WM_USER + 23)       // wParam index, lParam TBBUTTON*
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_GETITEMRECT (WM_USER + 29)     // wParam index, lParam RECT*
#define TB_GETBUTTONTEXTW (WM_USER + 75)  // wParam command, lParam WCHAR* (NULL: length only)
