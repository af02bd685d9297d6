// Files dropped on a window: a window that accepts them gets WM_DROPFILES
// with an HDROP, the file list block (CF_HDROP), whose names and drop point
// it reads and which it then frees.
#pragma once

#include "user/user.h"

// The block's header: the offset of the names, the drop point (client
// coordinates of the window dropped on), whether it fell on the non-client
// area, and whether the names are wide (UTF-16, each ended by a zero, the
// list by another).
typedef struct _DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
} DROPFILES, *LPDROPFILES;

// Sets or clears WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND hWnd, BOOL fAccept);
// iFile 0xFFFFFFFF: the number of names. Otherwise the length of name
// iFile (without its zero) when lpszFile is null, else the characters
// copied (at most cch - 1, then a zero). 0 for a bad block or index.
UINT DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);
#define DragQueryFile DragQueryFileW
// The drop point; TRUE when it fell in the client area.
BOOL DragQueryPoint(HDROP hDrop, POINT* ppt);
// Frees the block.
void DragFinish(HDROP hDrop);
