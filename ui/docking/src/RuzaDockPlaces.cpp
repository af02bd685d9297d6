// The operations of the places docking puts a bar in
// (ui/toolbars/RuzaDockPlaces.h) that the dock bar, the mini frame and the
// dock manager implement.
#include "ui/toolbars/RuzaDockPlaces.h"

#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"

// The row arrives as the base type; CRuzaDockBarRow::Of gives the dock bar's own row type, which
// the row functions of this class take.
void CRuzaDockBar::SetEdgeRowHeight(CRuzaDockRow* row, int height, BOOL adjustLayout) {
    SetRowHeight(CRuzaDockBarRow::Of(row), height, adjustLayout);
}

CRuzaDockRow* CRuzaDockBar::FindEdgeRowBySerial(const CRuzaDockRow* row, unsigned serial) const {
    return FindRowBySerial(row, serial);
}

// The list looks for a non-const pointer, so the const is cast away for the search alone; the row
// itself is not changed here.
POSITION CRuzaDockBar::FindEdgeRow(const CRuzaDockRow* row) const {
    return GetRows().Find(const_cast<CRuzaDockBarRow*>(CRuzaDockBarRow::Of(row)));
}

CRuzaDockRow* CRuzaDockBar::InsertEdgeRow(POSITION before, int height) {
    return InsertRow(before, height);
}

// The close button stays in both cases; customize only decides whether the menu button stands
// beside it.
void CRuzaMiniFrameWnd::ShowCustomizeButton(BOOL customize) {
    SetCaptionButtons(customize ? kButtonClose | kButtonMenu : kButtonClose);
}

// A frame without a menu button, or with one already up, is left alone, so a second call causes no
// redraw.
void CRuzaMiniFrameWnd::ReleaseMenuButton() {
    CRuzaCaptionButton* button = FindButton(kHitMenu);
    if (button != NULL && button->m_bPushed) {
        button->m_bPushed = FALSE;
        RedrawCaptionButton(button);
    }
}

void CRuzaMiniFrameWnd::FitToContent() {
    SizeToContent();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Posted and not sent: the check runs only after the caller has returned to the message loop, so
// the caller can still use the frame.
void CRuzaMiniFrameWnd::PostCheckEmpty() {
    PostMessage(RUZAMSG_CHECKEMPTYMINIFRAME);
}

BOOL CRuzaMiniFrameWnd::IsGroupFrame() const {
    return IsKindOf(RUNTIME_CLASS(CRuzaMultiMiniFrameWnd));
}

// Answers FALSE for a frame that holds no group, so a caller need not ask IsGroupFrame first.
BOOL CRuzaMiniFrameWnd::InsertGroupBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after) {
    auto* group = DYNAMIC_DOWNCAST(CRuzaMultiMiniFrameWnd, this);
    return group != NULL && group->InsertControlBar(bar, target, after);
}

CRuntimeClass* CRuzaDockManager::GetEdgeBarClass() const {
    return RUNTIME_CLASS(CRuzaDockBar);
}

int CRuzaDockBar::FindEdgeRowIndex(const CRuzaDockRow* row) const {
    return FindRowIndex(CRuzaDockBarRow::Of(row));
}

// The alignment value serves as the control bar ID of the edge, so the lookup is one by ID.
CRuzaDockEdge* CRuzaDockManager::FindLayoutEdge(DWORD alignment, BOOL fromHead) const {
    return FindControlBarByID(alignment, fromHead);
}
