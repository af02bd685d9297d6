// The tooltips of the ribbon's windows, the bar and its popups: one tool
// covers the window and its text is asked for, when the tip shows, from the
// element under the mouse. When that element changes the tip goes and the
// tool starts afresh, so that the next element's tip shows after the
// initial delay (the tooltip control keeps a popped tool quiet until the
// mouse leaves it).
#pragma once

#include "afx/afx.h"

class CRuzaBaseRibbonElement;
class CRuzaRibbonBar;

class CRuzaRibbonToolTips {
public:
    // The id of the one tool; every id reaches the windows' handlers.
    static constexpr UINT_PTR kToolID = 0xFFFE;
    static constexpr int kMaxTipWidth = 640;

    // Makes (again) the window's ribbon tooltip with its tool: the layer's
    // own tooltip (descriptions, images, the F1 prompt) unless an installed
    // tooltip manager gives another. FALSE, tip NULL, when none was made.
    static BOOL Create(CToolTipCtrl*& tip, CWnd* owner);
    // RUZA_UPDATETOOLTIPS with the types: a ribbon tooltip is made again
    // and the tracked element forgotten.
    static void OnUpdateToolTips(WPARAM types, CToolTipCtrl*& tip, CWnd* owner,
                                 const CRuzaBaseRibbonElement*& tracked);
    // A mouse message in client coordinates (not the wheel's screen points).
    static BOOL IsClientMouseMessage(UINT message) {
        return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || message == WM_MOUSELEAVE;
    }
    // The tool follows the window's client rectangle.
    static void UpdateToolRect(CToolTipCtrl* tip, CWnd* owner);
    // A mouse message the window has handled: a new element under the
    // mouse re-arms the tool, then the control hears the message. tracked
    // is the window's record of the last element (compared only).
    static void OnMouseMessage(CToolTipCtrl* tip, CWnd* owner, UINT message, WPARAM wParam, LPARAM lParam,
                               const CRuzaBaseRibbonElement* element, const CRuzaBaseRibbonElement*& tracked);
    // Answers TTN_NEEDTEXT for the element: the bar's text for it, else its
    // own tooltip text; the bar then fills the tooltip's description, image
    // and F1 prompt and places it at location ((-1, -1): by the cursor). An
    // empty text (no element, or none to say) shows no tip.
    static void FillText(CToolTipCtrl* tip, NMHDR* header, CRuzaRibbonBar* bar, CRuzaBaseRibbonElement* element,
                         CPoint location);
    // The opening of a window's TTN_NEEDTEXT handler: FALSE when the
    // notification is not from the tooltip; else the result is 0 and cursor
    // the mouse in the owner's client coordinates.
    static BOOL BeginNeedText(const CToolTipCtrl* tip, const NMHDR* header, LRESULT* result, CWnd* owner,
                              CPoint& cursor);
    // Whether the notification comes from the tooltip.
    static BOOL IsFrom(const CToolTipCtrl* tip, const NMHDR* header);
};
