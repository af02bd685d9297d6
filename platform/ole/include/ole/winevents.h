// Who hears the raised accessibility events besides their record, and
// which window a standard object stands for.
#pragma once

#include "ole/oleacc.h"

// The one listener of NotifyWinEvent (null removes it); called on the
// raising thread, after the event is recorded, with no lock held.
typedef void (*TAVWINEVENTPROC)(DWORD event, HWND hwnd, LONG idObject, LONG idChild, void* data);
void TavSetWinEventListener(TAVWINEVENTPROC proc, void* data);

// The window of a standard object (CreateStdAccessibleObject), null for any
// other object.
HWND TavStdAccessibleWindow(IUnknown* punk);
