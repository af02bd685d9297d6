// A dialog or property page of the layer that a popup menu shown from it
// (the popup's message window) tells which popup is open, so that a click
// outside closes the popup. Of finds it from the window.
#pragma once

class CRuzaPopupMenu;
class CWnd;

class CRuzaPopupDialogHost {
public:
    // The dialog or page the window is; NULL for any other window.
    static CRuzaPopupDialogHost* Of(CWnd* wnd);

    // The popup menu shown from the dialog or page (NULL: none any more).
    virtual void SetActiveMenu(CRuzaPopupMenu* menu) = 0;

protected:
    CRuzaPopupDialogHost() = default;
    ~CRuzaPopupDialogHost() = default;
};
