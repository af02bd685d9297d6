// Buttons as objects in customize mode and during an Alt-drag: selection
// on press, the stretch of a button's right edge, the OLE drag of a button
// out of the bar, and the drop side (marker, insertion index, insertion).
#include "ui/toolbars/RuzaToolBar.h"

#include "afx/afxole.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/toolbars/RuzaTabWndQuery.h"
#include "ui/toolbars/CustomizeButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolbarButton.h"

namespace {
// Both stretch limits and the marker width are in pixels of the bar's client area, the same
// coordinates as m_rect of a button.
constexpr int kDragStretchGrip = 6;       // a press this near the right edge stretches
constexpr int kDragStretchMinimum = 4;    // a stretch must leave more than this of the button
constexpr int kDragMarkerWidth = 6;       // the drop marker across the insertion line
// RDW_UPDATENOW paints before the call returns, and RDW_FRAME takes in the non-client area, which
// a changed bar size also touches.
constexpr UINT kDragFullRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME;

// Widens an insertion line of no thickness into a strip of 6 pixels centred on it, then shifts the
// strip to stay inside the client area. With a client of 0 to 200, a line at 50 gives 47 to 53, a
// line at 0 gives 0 to 6 and a line at 199 gives 194 to 200. The extent along the line is left as
// it came.
CRect DragMarkerAcross(const CRect& client, const CRect& line, BOOL horz) {
    CRect marker = line;
    if (horz) {
        marker.left = std::max(client.left, line.left - kDragMarkerWidth / 2);
        marker.right = marker.left + kDragMarkerWidth;
        if (marker.right > client.right) {
            marker.right = client.right;
            marker.left = marker.right - kDragMarkerWidth;
        }
    } else {
        marker.top = std::max(client.top, line.top - kDragMarkerWidth / 2);
        marker.bottom = marker.top + kDragMarkerWidth;
        if (marker.bottom > client.bottom) {
            marker.bottom = client.bottom;
            marker.top = marker.bottom - kDragMarkerWidth;
        }
    }
    return marker;
}

// The toolbar under a screen point, or NULL.
CRuzaToolBar* DragToolbarAt(CPoint screen) {
    // The point may lie over a child window inside a bar, such as a button's control, so the walk
    // goes up the parents. The permanent map knows just the windows that have a CWnd object in
    // this thread, so a foreign window never counts as a bar.
    for (HWND hwnd = ::WindowFromPoint(screen); hwnd != NULL; hwnd = ::GetParent(hwnd))
        if (auto* bar = DYNAMIC_DOWNCAST(CRuzaToolBar, CWnd::FromHandlePermanent(hwnd)))
            return bar;
    return NULL;
}

// The four edges are rectangles with no width or no height. FindDropIndex uses them as insertion
// lines, and DragMarkerAcross gives them their thickness afterwards.
CRect DragLeftEdge(const CRect& r) { return CRect(r.left, r.top, r.left, r.bottom); }
CRect DragRightEdge(const CRect& r) { return CRect(r.right, r.top, r.right, r.bottom); }
CRect DragTopEdge(const CRect& r) { return CRect(r.left, r.top, r.right, r.top); }
CRect DragBottomEdge(const CRect& r) { return CRect(r.left, r.bottom, r.right, r.bottom); }
}  // namespace

CRuzaToolbarDropSource& CRuzaToolBar::GetDropSource() { return CRuzaToolbarDropSource::GetInstance(); }

BOOL CRuzaToolBar::IsAltDragging() { return CRuzaToolbarButton::m_bAltCustomizing; }

void CRuzaToolBar::RedrawBar() {
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, kDragFullRedraw);
}

// A bar inside a tab window may itself sit in an outer toolbar. When buttons come or go here, that
// outer bar has to lay itself out again, because the space its tab takes may have changed.
void CRuzaToolBar::RecalcTabbedParent() {
    CWnd* parent = GetParent();
    if (!RuzaIsTabWnd(parent))
        return;
    CWnd* outer = parent->GetParent();
    if (outer != NULL && outer->IsKindOf(RUNTIME_CLASS(CRuzaToolBar)))
        static_cast<CRuzaToolBar*>(outer)->RecalcLayout();
}

// Keeps the customize selection on one bar at a time: the bar that held it before drops its
// selected button and repaints it.
void CRuzaToolBar::TakeCustomizeSelection() {
    if (m_pSelToolbar == this)
        return;
    CRuzaToolBar* previous = m_pSelToolbar;
    m_pSelToolbar = this;
    if (previous != NULL && previous->GetSafeHwnd() != NULL) {
        // The index is saved first, so that the repaint asked for below already sees no selection.
        const int old = previous->m_iSelected;
        previous->m_iSelected = -1;
        previous->InvalidateButton(old);
    }
}

void CRuzaToolBar::EndAltDrag() {
    // Class-wide state only: the bar that started the drag may be gone.
    CRuzaToolbarButton::m_bAltCustomizing = FALSE;
    m_pSelToolbar = NULL;
}

// ---------------------------------------------------------------- the press

BOOL CRuzaToolBar::CustomizePress(UINT flags, CPoint point, int hit, BOOL& altDragStarted) {
    altDragStarted = FALSE;
    // Done before the hit is looked at, so that even a press beside the buttons moves the
    // selection to this bar.
    if (m_bCustomizeMode)
        TakeCustomizeSelection();
    // A press off the buttons clears the selection in an unlocked bar under customizing. It still
    // returns FALSE, which leaves the press to the caller's ordinary handling.
    if (hit < 0) {
        if (m_bCustomizeMode && !m_bLocked) {
            const int old = m_iSelected;
            m_iSelected = -1;
            InvalidateButton(old);
            UpdateWindow();
            OnChangeHot(-1);
        }
        return FALSE;
    }
    CRuzaToolbarButton::m_bAltCustomizing = FALSE;
    // An Alt-drag is a short customizing outside customize mode. GetAsyncKeyState is negative
    // while the key is down at this moment, so Alt must be held when the button is pressed.
    const BOOL altDrag = m_bAltCustomization && AllowAltCustomization() && !m_bCustomizeMode &&
                         ::GetAsyncKeyState(VK_MENU) < 0;
    if (altDrag) {
        CRuzaToolbarButton::m_bAltCustomizing = TRUE;
        m_iSelected = hit;
        m_iHighlighted = -1;
        m_pSelToolbar = this;
    }
    // A locked bar, or one that takes no drops, presses the button as
    // outside customize mode; an Alt-drag started here ends after that
    // press (EndAltDragPress).
    if ((!m_bCustomizeMode && !altDrag) || m_bLocked || m_bNoDropTarget) {
        // For a plain press this passes back FALSE. TRUE is reported just when an Alt press met a
        // locked bar or one without drops, as the flags set above then still have to be taken
        // back.
        altDragStarted = altDrag;
        return FALSE;
    }

    // The handle is kept because DragButton runs a modal loop in which the bar may be destroyed,
    // and m_hWnd can't be read from it after that.
    const HWND hwnd = m_hWnd;
    SelectForCustomize(hit);
    // NULL when SelectForCustomize refused the button. The press then starts neither stretch nor
    // drag, but an Alt-drag is still wound up below.
    CRuzaToolbarButton* button = m_pDragButton;
    if (button != NULL) {
        m_bIsDragCopy = (flags & MK_CONTROL) != 0;
        // Stretching belongs to customize mode proper, not to an Alt-drag. With the right edge at
        // 100, a press at x 94 stretches and one at 93 drags the button.
        if (button->CanBeStretched() && !altDrag && abs(point.x - button->m_rect.right) <= kDragStretchGrip) {
            StartStretch(button);
            return TRUE;
        }
        DragButton(button, hit, point, altDrag);
    }
    if (altDrag)
        EndAltDragPress(hwnd);
    return TRUE;
}

// Takes the handle saved before the drag and compares it with the object's address, so a bar that
// was destroyed meanwhile isn't asked to repaint.
void CRuzaToolBar::EndAltDragPress(HWND hwnd) {
    EndAltDrag();
    SetCustomizeMode(FALSE);
    if (CWnd::FromHandlePermanent(hwnd) == this)
        RedrawBar();
}

// Leaves its result in m_pDragButton: the pressed button, or NULL when there is none or it isn't
// editable. CustomizePress goes on from that field.
void CRuzaToolBar::SelectForCustomize(int hit) {
    const int oldSelected = m_iSelected;
    m_iSelected = hit;
    InvalidateButton(oldSelected);
    CRuzaToolbarButton* button = GetButton(hit);
    m_pDragButton = button;
    if (button == NULL || !button->IsEditable()) {
        // m_iSelected was set to the hit before the button was known to be editable, so both
        // fields are taken back and both places repainted.
        m_iSelected = -1;
        m_pDragButton = NULL;
        InvalidateButton(oldSelected);
        InvalidateButton(hit);
        return;
    }
    InvalidateButton(hit);
    // Paints the new selection at once, as the drag that may follow enters its own message loop.
    UpdateWindow();
}

// Begins a stretch that later mouse moves carry on through TrackStretch and that EndStretch
// finishes. Between them, m_bStretchButton marks the state and m_rectTrack holds the outline.
void CRuzaToolBar::StartStretch(CRuzaToolbarButton* button) {
    m_bStretchButton = TRUE;
    m_rectTrack = button->m_rect;
    // The outline is 2 pixels thick, so this growth puts it around the control's window instead of
    // over it.
    if (button->GetHwnd() != NULL)
        m_rectTrack.InflateRect(2, 2);
    // The former capture owner is remembered for handing the capture back at the end. The bar
    // itself doesn't count as one, or it would get its own capture back.
    m_pWndLastCapture = CWnd::GetCapture();
    if (m_pWndLastCapture == this)
        m_pWndLastCapture = NULL;
    SetCapture();
    ::SetCursor(GetGlobalData().cursorSplitHorz);
}

// Runs the whole drag of a button from the source side, then decides by the effect, the cursor and
// the drop source's state whether the press was a click, a removal or neither.
void CRuzaToolBar::DragButton(CRuzaToolbarButton* button, int hit, CPoint point, BOOL altDrag) {
    if (!button->CanBeStored() || !button->OnBeforeDrag()) {
        m_pDragButton = NULL;
        return;
    }
    COleDataSource source;
    // Without the button on the data there is nothing to drop: no drag,
    // or a drop anywhere would remove the button (the fault we mend).
    if (!button->PrepareDrag(source)) {
        m_pDragButton = NULL;
        return;
    }
    ShowCommandMessageString(button->m_nID);
    // The drop source is a single shared object, so whatever an earlier drag left in it is reset
    // before this one.
    CRuzaToolbarDropSource& dropSource = GetDropSource();
    dropSource.m_bDragStarted = FALSE;
    dropSource.ClearEscapePressed();
    dropSource.SetDeleteOnDrop(TRUE);
    // Kept for OnDrop, which compares it with the drop point when the button lands next to its own
    // place.
    m_ptStartDrag = point;
    if (altDrag)
        m_bCustomizeMode = TRUE;  // only the flag: other bars are not switched
    // A copy, because the button may be gone after the drag. OLE also takes it as the area the
    // cursor must leave before the drag begins.
    const CRect start = button->m_rect;
    const HWND hwnd = m_hWnd;
    // Returns when the drag is over. A drop on this same bar runs OnDrop inside this call, which
    // clears m_pDragButton, so the field must be tested again below.
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &start, &dropSource);
    // The drop or a handler may have destroyed the bar: ask by handle, and
    // touch nothing of it when it is gone.
    if (!::IsWindow(hwnd) || CWnd::FromHandlePermanent(hwnd) != this) {
        if (altDrag) {
            EndAltDrag();
            m_bCustomizeMode = FALSE;
        }
        return;
    }
    // The cursor is read anew, since the drag ended somewhere other than the point of the press.
    CPoint screen;
    ::GetCursorPos(&screen);
    CPoint cursor = screen;
    ScreenToClient(&cursor);
    // No effect over a toolbar is a drop that bar refused: the button
    // stays (our own reading; a drop over no toolbar removes it).
    const BOOL refusedByBar = effect == DROPEFFECT_NONE && DragToolbarAt(screen) != NULL;
    // No drag came about, or it ended within the button's old rectangle: the press counts as a
    // click. OnChangeHot is what opens a menu button for editing in customize mode.
    if (!dropSource.m_bDragStarted || start.PtInRect(cursor)) {
        m_iHighlighted = hit;
        OnChangeHot(hit);
    } else if (effect != DROPEFFECT_COPY && !refusedByBar && m_pDragButton != NULL && !dropSource.IsEscapePressed() &&
               ButtonToIndex(m_pDragButton) >= 0 && OnBeforeRemoveButton(m_pDragButton, effect)) {
        // Reached by a move to another bar or a drop outside the toolbars. A copy, Escape, a
        // refusal by a bar or by OnBeforeRemoveButton, and a drop on this bar, which has already
        // cleared the drag button, all keep the button.
        RemoveDraggedButton(m_pDragButton, effect, altDrag);
    } else if (m_pDragButton != NULL) {
        // A drop on this bar clears the drag button: nothing to repaint here.
        InvalidateRect(m_pDragButton->m_rect);
    }
    // OnChangeHot and the removal can run handlers too, so the bar is looked up once more before
    // its fields are written.
    if (CWnd::FromHandlePermanent(hwnd) != this)
        return;
    m_pDragButton = NULL;
    m_ptStartDrag = CPoint(-1, -1);
}

// The index is looked up at the moment of removal, as buttons may have shifted during the drag.
// The pointer is dropped right after, since the button no longer belongs to the bar.
void CRuzaToolBar::RemoveDraggedButton(CRuzaToolbarButton* button, DROPEFFECT, BOOL altDrag) {
    RemoveButton(ButtonToIndex(button));
    m_pDragButton = NULL;
    AdjustLocations();
    RedrawBar();
    AdjustSizeImmediate(TRUE);
    // A bar that shrank uncovers part of its parent, which therefore repaints as well.
    if (CWnd* parent = GetParent())
        parent->RedrawWindow(NULL, NULL, kDragFullRedraw);
    if (!altDrag) {
        AdjustLayout();
        RedrawBar();
    }
    RecalcTabbedParent();
}

// ---------------------------------------------------------------- the stretch

void CRuzaToolBar::TrackStretch(CPoint point) {
    if (m_pDragButton == NULL)
        return;
    // With the button's left edge at 100, x 105 moves the outline, while 104 leaves the last one
    // standing.
    if (point.x - m_pDragButton->m_rect.left > kDragStretchMinimum) {
        CRect next = m_rectTrack;
        next.right = point.x;
        CClientDC dc(this);
        // DrawDragRect inverts pixels: it wipes the old outline by drawing it a second time.
        // m_rectTrack must therefore be exactly the rectangle drawn last.
        dc.DrawDragRect(next, CSize(2, 2), m_rectTrack, CSize(2, 2));
        m_rectTrack = next;
    }
    ::SetCursor(GetGlobalData().cursorSplitHorz);
}

void CRuzaToolBar::EndStretch(CPoint point) {
    const HWND hwnd = m_hWnd;
    if (CRuzaToolbarButton* button = m_pDragButton) {
        const int left = button->m_rect.left;
        // The new width is the distance from the left edge, and a move within the grip of the
        // right edge changes nothing. For a button from 100 to 150, a release at 156 is ignored
        // and one at 157 makes it 57 wide.
        if (point.x - left > kDragStretchMinimum && abs(button->m_rect.right - point.x) > kDragStretchGrip) {
            button->OnSize(point.x - left);
            AdjustLayout();
        }
    }
    if (CWnd::FromHandlePermanent(hwnd) != this)
        return;
    // The stretch state is cleared before the capture goes, so whatever the release sets off finds
    // no stretch under way. The repaint also wipes the outline.
    m_rectTrack.SetRectEmpty();
    m_pDragButton = NULL;
    m_bStretchButton = FALSE;
    RedrawBar();
    ReleaseCaptureToPrevious();
    AdjustSizeImmediate(TRUE);
}

// ---------------------------------------------------------------- the drop side

DROPEFFECT CRuzaToolBar::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
    if (m_bNoDropTarget)
        return DROPEFFECT_NONE;
    // No place is known yet, and OnDrop refuses while this is negative. OnDragOver fills it in.
    m_iDragIndex = -1;
    // While the drag is over this bar, the shared drop source is not in its delete state.
    // OnDragLeave puts that state back for the area outside.
    GetDropSource().SetDeleteOnDrop(FALSE);
    return OnDragOver(data, keyState, point);
}

// Also called by OnDrop to clear the marker, so it has to work for a finished drag as well as for
// one that moved on.
void CRuzaToolBar::OnDragLeave() {
    if (m_bNoDropTarget)
        return;
    m_iDragIndex = -1;
    CRect old = m_rectDrag;
    old.InflateRect(2, 2);
    if (GetSafeHwnd() != NULL) {
        InvalidateRect(old, TRUE);
        UpdateWindow();
    }
    m_rectDrag.SetRectEmpty();
    GetDropSource().SetDeleteOnDrop(TRUE);
}

DROPEFFECT CRuzaToolBar::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
    if (m_bLocked || m_bNoDropTarget)
        return DROPEFFECT_NONE;
    // The data is turned into a temporary button on each move, just to ask it whether this bar
    // suits it. It is owned here and deleted before anything else happens.
    CRuzaToolbarButton* probe = CRuzaToolbarButton::CreateFromOleData(data);
    if (probe == NULL)
        return DROPEFFECT_NONE;
    const BOOL allowed = probe->CanBeDropped(this);
    delete probe;
    if (!allowed)
        return DROPEFFECT_NONE;
    m_bIsDragCopy = (keyState & MK_CONTROL) != 0;
    // The drag came from elsewhere, so this bar's own selection is cleared and doesn't compete
    // with the marker.
    if (m_pDragButton == NULL && m_iSelected >= 0) {
        const int old = m_iSelected;
        m_iSelected = -1;
        InvalidateButton(old);
        UpdateWindow();
    }
    const CRect before = m_rectDrag;
    const int index = FindDropIndex(point, m_rectDrag);
    // The stored index follows the marker, and an unchanged marker costs no repaint. When no place
    // is found the marker is empty and the index becomes -1.
    if (m_rectDrag != before) {
        m_iDragIndex = index;
        CRect old = before;
        old.InflateRect(2, 2);
        InvalidateRect(old, TRUE);
        InvalidateRect(m_rectDrag, TRUE);
        UpdateWindow();
    }
    // Hot tracking goes on during the drag, so that holding the button over a menu button can open
    // its menu in customize mode.
    const int hot = HitTest(point);
    if (hot != m_iHighlighted) {
        m_iHighlighted = hot;
        OnChangeHot(hot);
    }
    if (index == -1)
        return DROPEFFECT_NONE;
    return m_bIsDragCopy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

BOOL CRuzaToolBar::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) {
    if (m_bNoDropTarget || m_iDragIndex < 0)
        return FALSE;
    // Copied, because OnDragLeave below sets m_iDragIndex back to -1.
    int index = m_iDragIndex;
    // Not NULL when the drag began on this bar. Clearing the field tells DragButton, still waiting
    // in DoDragDrop, that the move was settled here and nothing is left to remove.
    CRuzaToolbarButton* moved = m_pDragButton;
    m_pDragButton = NULL;
    OnDragLeave();
    if (moved != NULL && HitTest(point) == ButtonToIndex(moved) && ButtonToIndex(moved) >= 0)
        return FALSE;  // dropped onto itself

    // The new button is owned here until InsertButtonObject takes it, so each way out before that
    // deletes it.
    CRuzaToolbarButton* button = CreateDroppedButton(data);
    if (button == NULL)
        return FALSE;
    if (!button->OnBeforeDrop(this)) {
        delete button;
        return TRUE;
    }
    button->m_bDragFromCollection = FALSE;
    // A moved button that is no longer on the bar (a handler took it away)
    // has no place to leave: the drop inserts a copy.
    const int from = moved != NULL ? ButtonToIndex(moved) : -1;
    if (from >= 0 && effect != DROPEFFECT_COPY) {
        // The gaps on both sides of a button are its own place: for the button at 3 these are 3
        // and 4. Nothing moves then, and just the grouping may change.
        if (index == from || index == from + 1) {
            AdjustGroupOnSelfDrop(moved, m_ptStartDrag, point);
            delete button;
            return TRUE;
        }
        RemoveButton(from);
        // Taking the button out shifts the later gaps down by one: moving button 2 to gap 5
        // inserts it at 4.
        if (from < index)
            --index;
        index = std::min(index, GetCount());
    }
    OpenFloatingRow();
    if (InsertButtonObject(button, index) < 0) {
        delete button;
        return FALSE;
    }
    AdjustLayout();
    RecalcTabbedParent();
    if (CRuzaToolbarButton::m_bAltCustomizing)
        button->OnQuickCustomizeDrop();
    m_iSelected = -1;
    RedrawBar();
    CWnd* parent = GetParent();
    if (parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu)))
        parent->RedrawWindow(NULL, NULL, kDragFullRedraw);
    return TRUE;
}

// Returns the list index at which a button would be inserted and the marker to draw there, or -1
// with an empty marker. The index counts hidden entries too, as it has to fit the list.
int CRuzaToolBar::FindDropIndex(CPoint point, CRect& marker) const {
    marker.SetRectEmpty();
    CRect client;
    GetClientRect(&client);
    const BOOL horz = (GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
    point.y = std::max<LONG>(point.y, 0);
    int result = -1;

    const BOOL onlyCustomize = GetCount() == 1 && m_pCustomizeBtn != NULL;
    if (m_Buttons.IsEmpty() || onlyCustomize) {
        marker = client;
        result = 0;
    } else if (horz) {
        // Steps on and returns NULL for an entry that can't be dropped beside. The caller still
        // counts that entry in its index.
        auto walked = [this](POSITION& pos) -> CRuzaToolbarButton* {
            auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
            if (button == NULL || button->m_bIsHidden || !button->m_bVisible || button == m_pCustomizeBtn)
                return NULL;
            return button;
        };
        // The gap between rows: the first place where a button starts below
        // the previous one.
        int gap = GetRowHeight();
        const CRuzaToolbarButton* previous = NULL;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL;) {
            CRuzaToolbarButton* button = walked(pos);
            if (button == NULL)
                continue;
            if (previous != NULL && button->m_rect.top >= previous->m_rect.bottom) {
                gap = button->m_rect.top - previous->m_rect.bottom;
                break;
            }
            previous = button;
        }
        // With rows of 22 and a gap of 4 the step is 26, so y 30 lies in row 1. In a bar of one
        // row the gap stays at the row height, and y up to 43 still counts as row 0.
        const int rowStep = GetRowHeight() + gap;
        const int row = rowStep > 0 ? point.y / rowStep : 0;
        int i = 0;
        int r = 0;
        previous = NULL;
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL && result < 0; ++i) {
            CRuzaToolbarButton* button = walked(pos);
            if (button == NULL)
                continue;
            if (previous != NULL && button->m_rect.top >= previous->m_rect.bottom)
                ++r;
            const CRect& rect = button->m_rect;
            // previous can't be NULL here, because r rises only after a button has been seen. The
            // index is that of the next row's first button.
            if (r > row) {
                // The wanted row ended: after its last button.
                marker = DragRightEdge(previous->m_rect);
                result = i;
            } else if (r == row) {
                if (point.x < rect.left) {
                    marker = DragLeftEdge(rect);
                    result = i;
                } else if (point.x <= rect.right) {
                    // The nearer edge wins, and a tie goes to the left. In a button from 100 to
                    // 120, x 110 inserts before it and x 111 after it.
                    if (rect.right - point.x < point.x - rect.left) {
                        marker = DragRightEdge(rect);
                        result = i + 1;
                    } else {
                        marker = DragLeftEdge(rect);
                        result = i;
                    }
                }
            }
            previous = button;
        }
        // The point is right of the last button in the last row, and i has reached the end of the
        // list, so the button is appended. A point below the last row finds no place.
        if (result < 0 && previous != NULL && r == row) {
            marker = DragRightEdge(previous->m_rect);
            result = i;
        }
    } else {
        int i = 0;
        // In a vertical bar the buttons are tested from the top down with the same nearer-edge
        // rule. A point below the last of them gives -1.
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != NULL; ++i) {
            auto* button = static_cast<CRuzaToolbarButton*>(m_Buttons.GetNext(pos));
            if (button == NULL || button == m_pCustomizeBtn)
                continue;
            const CRect& rect = button->m_rect;
            if (point.y < rect.top) {
                marker = DragTopEdge(rect);
                result = i;
                break;
            }
            if (point.y <= rect.bottom) {
                if (rect.bottom - point.y < point.y - rect.top) {
                    marker = DragBottomEdge(rect);
                    result = i + 1;
                } else {
                    marker = DragTopEdge(rect);
                    result = i;
                }
                break;
            }
        }
    }
    if (result < 0)
        return -1;
    // The customize button stays last: in a list of 5 entries, an insertion at 5 becomes one at 4,
    // just before it.
    if (m_pCustomizeBtn != NULL && result == GetCount())
        result = std::max(0, GetCount() - 1);
    marker = DragMarkerAcross(client, marker, horz);
    return result;
}
