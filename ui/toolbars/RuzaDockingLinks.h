// What bars and menus ask of the docking windows around them: the dock
// manager's shared settings, the kind of a parent window, and a few calls
// on the row or floating frame that holds a bar. Defined with those
// windows, in docking; the bar's own docking operations are defined there
// too (ui/docking/src/RuzaControlBarDocking.cpp).
#pragma once

#include "afx/afx.h"
#include "ui/toolbars/RuzaDockPlaces.h"

class CRuzaControlBar;
class CRuzaPopupMenu;

// ---- the dock manager's shared settings
// Whether the dock manager is restoring a saved dock state.
BOOL RuzaIsRestoringDockState();
// The docking mode of bars that set none.
int RuzaDefaultDockingMode();
// The registry section of the bar base's state.
const CString& RuzaBaseControlBarsSection();

// ---- the kind of a bar's parent
BOOL RuzaIsReBar(const CWnd* wnd);
BOOL RuzaIsMiniFrame(const CWnd* wnd);

// ---- the row that holds a docked bar
const CObList& RuzaDockRowBars(CRuzaDockRow* row);
void RuzaDockRowClientRect(CRuzaDockRow* row, CRect& rect);
void RuzaDockRowFixBarPositions(CRuzaDockRow* row, CRuzaControlBar* bar);
void RuzaDockRowSetHeight(CRuzaDockEdge* dockBar, CRuzaDockRow* row, int height, BOOL adjustLayout);

// ---- the floating frame a bar lies in
// The class of the mini frame a bar floats in unless it names another.
CRuntimeClass* RuzaMiniFrameClass();
void RuzaMiniFrameDockToRecentPos(CRuzaFloatFrame* miniFrame);
BOOL RuzaMiniFrameStartTearOff(CRuzaFloatFrame* miniFrame, CRuzaPopupMenu* menu);
// The caption buttons of a floating frame: close, and with `customize` the
// menu button of a toolbar's customize button.
void RuzaMiniFrameShowCustomizeButton(CRuzaFloatFrame* miniFrame, BOOL customize);
// A mini frame's menu caption button is drawn up again; FALSE for any
// other window.
BOOL RuzaMiniFrameReleaseMenuButton(CWnd* wnd);
// A mini frame fits itself to its bars and repaints; FALSE for any other
// window.
BOOL RuzaFitMiniFrameToContent(CWnd* wnd);
