// A window that a popup menu shown from it tells which popup is open, so
// that a click outside closes the popup (the layer's property sheet as the
// main window, or a dialog of the layer). Of finds it from the window.
#pragma once

class CRuzaPopupMenu;
class CWnd;

class CRuzaPopupMenuHost {
public:
    // The host the window is; NULL for any other window.
    static CRuzaPopupMenuHost* Of(CWnd* wnd);

    // The popup shown from the host (NULL: it closed).
    virtual void SetHostActiveMenu(CRuzaPopupMenu* menu) = 0;

protected:
    CRuzaPopupMenuHost() = default;
    ~CRuzaPopupMenuHost() = default;
};
