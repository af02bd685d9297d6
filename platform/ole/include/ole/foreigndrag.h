// Drags between the program and other programs: the seams through which
// the display carries a drag of ours to another program's window and a
// drag of another program to the drop targets of our windows.
#pragma once

#include "ole/dragdrop.h"

// The display's side of a drag that goes beyond the program's windows.
// While the pointer of a drag of ours is over no window of the program,
// the loop asks `over` for the effect the other program's window there
// answered last (DROPEFFECT_NONE when none would take the data), tells
// `leave` when the pointer comes back or the drag is cancelled, and lets
// `drop` end the drag there (the effect the other program took).
struct TAVOUTERDRAG {
    DWORD (*over)(IDataObject* pDataObj, POINT pt, DWORD grfKeyState, DWORD dwOKEffects);
    void (*leave)();
    DWORD (*drop)(IDataObject* pDataObj, POINT pt, DWORD grfKeyState, DWORD dwOKEffects);
};
// Null to stop; the hooks are called on the dragging thread.
void TavSetOuterDrag(const TAVOUTERDRAG* pHooks);

// A drag of another program over the program's windows, passed on by the
// display: the registered target under pt (as for a drag of our own) gets
// DragEnter, DragOver and DragLeave as the pointer moves, and Drop.
// *pdwEffect gets the effect it answered, limited to dwOKEffects. Where no
// target is registered, a window that accepts files (WS_EX_ACCEPTFILES, the
// window under pt or its nearest ancestor) takes a file list (CF_HDROP) as
// a copy: the drop posts it WM_DROPFILES with the list, its point in the
// window's client coordinates.
HRESULT TavForeignDragOver(IDataObject* pDataObj, POINT pt, DWORD grfKeyState, DWORD dwOKEffects, DWORD* pdwEffect);
void TavForeignDragLeave();
HRESULT TavForeignDrop(IDataObject* pDataObj, POINT pt, DWORD grfKeyState, DWORD dwOKEffects, DWORD* pdwEffect);
