/*
 * Gives callers free functions for docking state, dock rows and mini frames, so that they can work
 * with CWnd, CRuzaDockRow, CRuzaDockEdge and CRuzaFloatFrame pointers alone. Functions that take a
 * row, an edge or a float frame convert it with Of and forward the call. Those that take a CWnd
 * check its runtime class first and answer FALSE for null or another type.
 */
#include "ui/toolbars/RuzaDockingLinks.h"

#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaDockBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/docking/RuzaReBar.h"

BOOL RuzaIsRestoringDockState() { return CRuzaDockManager::m_bRestoringDockState; }

int RuzaDefaultDockingMode() { return CRuzaDockManager::GetDockingMode(); }

const CString& RuzaBaseControlBarsSection() { return CRuzaDockManager::m_strBaseControlBarsSection; }

// IsKindOf also accepts classes derived from CRuzaReBar, not just the exact class.
BOOL RuzaIsReBar(const CWnd* wnd) { return wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaReBar)); }

BOOL RuzaIsMiniFrame(const CWnd* wnd) { return wnd != NULL && wnd->IsKindOf(RUNTIME_CLASS(CRuzaMiniFrameWnd)); }

const CObList& RuzaDockRowBars(CRuzaDockRow* row) { return CRuzaDockBarRow::Of(row)->GetControlBarList(); }

void RuzaDockRowClientRect(CRuzaDockRow* row, CRect& rect) { CRuzaDockBarRow::Of(row)->GetClientRect(rect); }

void RuzaDockRowFixBarPositions(CRuzaDockRow* row, CRuzaControlBar* bar) {
    CRuzaDockBarRow::Of(row)->FixBarPositions(bar);
}

void RuzaDockRowSetHeight(CRuzaDockEdge* dockBar, CRuzaDockRow* row, int height, BOOL adjustLayout) {
    CRuzaDockBar::Of(dockBar)->SetRowHeight(CRuzaDockBarRow::Of(row), height, adjustLayout);
}

CRuntimeClass* RuzaMiniFrameClass() { return RUNTIME_CLASS(CRuzaMiniFrameWnd); }

void RuzaMiniFrameDockToRecentPos(CRuzaFloatFrame* miniFrame) { CRuzaMiniFrameWnd::Of(miniFrame)->DockToRecentPos(); }

BOOL RuzaMiniFrameStartTearOff(CRuzaFloatFrame* miniFrame, CRuzaPopupMenu* menu) {
    return CRuzaMiniFrameWnd::Of(miniFrame)->StartTearOff(menu);
}

// The close button is in both sets; customize only adds the menu button.
void RuzaMiniFrameShowCustomizeButton(CRuzaFloatFrame* miniFrame, BOOL customize) {
    CRuzaMiniFrameWnd::Of(miniFrame)->SetCaptionButtons(
        customize ? CRuzaMiniFrameWnd::kButtonClose | CRuzaMiniFrameWnd::kButtonMenu : CRuzaMiniFrameWnd::kButtonClose);
}

// TRUE means wnd is a mini frame with a live window, even if its menu button is absent or was not
// pushed.
BOOL RuzaMiniFrameReleaseMenuButton(CWnd* wnd) {
    auto* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, wnd);
    if (miniFrame == NULL || miniFrame->GetSafeHwnd() == NULL)
        return FALSE;
    CRuzaCaptionButton* button = miniFrame->FindButton(CRuzaMiniFrameWnd::kHitMenu);
    if (button != NULL && button->m_bPushed) {
        // Cleared before the redraw, so that the button is painted in its released state.
        button->m_bPushed = FALSE;
        miniFrame->RedrawCaptionButton(button);
    }
    return TRUE;
}

BOOL RuzaFitMiniFrameToContent(CWnd* wnd) {
    auto* miniFrame = DYNAMIC_DOWNCAST(CRuzaMiniFrameWnd, wnd);
    if (miniFrame == NULL)
        return FALSE;
    miniFrame->SizeToContent();
    // RDW_UPDATENOW repaints before the call returns, rather than at the next paint message.
    miniFrame->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}
