// How a dialog shown inside a popup closes that popup and reaches the window
// that opened it.
#pragma once

#include "afx/afx.h"

class CRuzaClosePopupDialogImpl {
public:
    // Owners delete the link through this interface.
    virtual ~CRuzaClosePopupDialogImpl() = default;
    // Closes the popup; with a text and ok, the opener takes the text first.
    virtual void ClosePopupDlg(LPCTSTR text, BOOL ok, DWORD_PTR data) = 0;
    // The popup's owner forgets the popup.
    virtual void OnDestroyPopupDlg() = 0;
    // The opener's rectangle in its own client coordinates, and the opener;
    // NULL when it has no window.
    virtual CWnd* GetParentArea(CRect& rect) = 0;
    virtual void GetParentText(CString& text) = 0;
};
