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

// The static text that names a control without a name of its own (an
// edit, a list, a combo box): the visible window before it in the dialog's
// order when that is a text label; null otherwise.
HWND TavAccessibleLabelOf(HWND hwnd);

// A table's column names for readers: a list view's headers; any other
// window is asked with the registered message of this name (wParam: the
// column from 0, lParam: a BSTR* the window fills with a new string;
// non-zero when it did). The name of the column, or null past the last.
#define TAV_ACCESSIBLE_COLUMN_NAME L"TavAccessibleColumnName"
BSTR TavAccessibleColumnName(HWND table, int column);
