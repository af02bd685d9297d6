// What a bar hands its tooltip control, and where a window's non-client
// parts lie in its client coordinates.
#pragma once

#include "afx/afx.h"
#include "ui/foundation/RuzaNcButtonMessage.h"

// Key presses and mouse buttons and moves in the client area.
inline bool RuzaIsToolTipClientRelayMessage(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return true;
    default:
        return false;
    }
}

// The client messages above and mouse buttons in the non-client area: the
// messages a bar's tooltip control watches.
inline bool RuzaIsToolTipRelayMessage(UINT message) {
    return RuzaIsNcButtonMessage(message) || RuzaIsToolTipClientRelayMessage(message);
}

// Hands a message on to a tooltip control, when there is a live one.
inline void RuzaRelayToolTipMessage(CToolTipCtrl* tip, MSG* msg) {
    if (tip != NULL && tip->GetSafeHwnd() != NULL) tip->RelayEvent(msg);
}

// Added to a rectangle in window coordinates, gives it in client ones.
inline CPoint RuzaWindowToClientOffset(CWnd& wnd) {
    CRect window;
    wnd.GetWindowRect(window);
    CRect client;
    wnd.GetClientRect(client);
    wnd.ClientToScreen(client);
    return window.TopLeft() - client.TopLeft();
}
