// The selection rule of the layer's item views (the grid now; the list,
// tree, check list and planner as they come): what a click or a key does
// with Shift and Ctrl, where the anchor stays, where a key move starts, and
// the span an extension covers. A view keeps its anchor and end in fields of
// its own and hands them in; the rule holds no state.
#pragma once

#include "core/types.h"

#include <algorithm>

class CRuzaSelectionRule {
public:
    // What a click or a key does to the selection.
    enum class Action {
        Replace,  // a new selection of the one item
        Extend,   // from the anchor, which stays, to the item
        Add,      // a range of its own beside the others
        Toggle,   // the item leaves the selection when it is in it, else Add
    };

    // A click: Ctrl adds (or toggles, when the view says so) and wins over
    // Shift; Shift extends; a view that selects one item always replaces.
    static Action ForClick(BOOL bShift, BOOL bCtrl, BOOL bSingleSel, BOOL bCtrlToggles);
    // A key move: Shift extends unless the view selects one item; Ctrl does
    // not add (a view may give Ctrl+arrows a meaning of its own).
    static Action ForKey(BOOL bShift, BOOL bSingleSel);
    // Replace, Add and Toggle start a range of their own at the item.
    static BOOL StartsRange(Action action) { return action != Action::Extend; }

    // The anchor and the end after `action` on id: a range of its own starts
    // at id; an extension keeps the anchor (taking id when the view has
    // none yet) and moves the end to id.
    template <class TId>
    static void MoveAnchor(Action action, const TId& id, BOOL bHasAnchor, TId& idAnchor, TId& idEnd) {
        if (StartsRange(action) || !bHasAnchor) idAnchor = id;
        idEnd = id;
    }
    // Where a key move starts: the end of the selection when it extends,
    // else the anchor (the current item). Works for ids and for the view's
    // pointers to the rows or items they name.
    template <class TId>
    static const TId& MoveBase(BOOL bExtend, const TId& idAnchor, const TId& idEnd) {
        return bExtend ? idEnd : idAnchor;
    }
    // One axis (rows, or columns) of the span from the anchor to the end:
    // low to high, or the whole axis, nFirst to nLast, when bWhole.
    static void SpanAxis(int nAnchor, int nEnd, BOOL bWhole, int nFirst, int nLast, int& nLow, int& nHigh) {
        nLow = bWhole ? nFirst : std::min(nAnchor, nEnd);
        nHigh = bWhole ? nLast : std::max(nAnchor, nEnd);
    }
};
