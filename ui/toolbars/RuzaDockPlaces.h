// The places docking puts a bar in, as the bars see them: the dock bar
// along a frame edge, the row of it that holds the bar, the floating frame
// the bar lies in, the dock manager that lays a frame's bars out and a node
// of a docked group's layout. Docking's dock bar, row, mini frame, dock
// manager and bar container implement them (and take their own class back
// with their static Of, a checked downcast), so the bars call docking
// through these operations and the toolbars' headers name none of
// docking's classes. The settings every dock manager shares are kept here
// too, where the bars read them.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "afx/wnd.h"

class CRuzaBaseControlBar;
class CRuzaControlBar;
class CRuzaPopupMenu;
class CRuzaDockRow;

// The settings that the dock managers of every frame share: the dock
// manager sets them (under its own names), bars read them.
struct CRuzaDockSettings {
    // Set while a dock state is restored: bars report their stored visibility.
    static BOOL m_bRestoringDockState;
    // The docking mode of bars that set none.
    static int m_nDockingMode;
    // The registry section of the bar bases' state ("RuzaBaseControlBars").
    static const CString m_strBaseControlBarsSection;
};

// A dock bar: the bar window along one edge of a frame.
class CRuzaDockEdge {
public:
    // The dock bar's own window.
    virtual CRuzaBaseControlBar* GetEdgeBar() = 0;
    // Gives one of the edge's rows a height (its thickness across the
    // edge) and, with adjustLayout, lays the frame out again.
    virtual void SetEdgeRowHeight(CRuzaDockRow* row, int height, BOOL adjustLayout) = 0;

protected:
    virtual ~CRuzaDockEdge() = default;
};

// A row of docked bars in a dock bar.
class CRuzaDockRow {
public:
    // The bars of the row, in their order along it.
    virtual const CObList& GetRowBars() const = 0;
    // The row's rectangle in its dock bar's client coordinates.
    virtual void GetRowClientRect(CRect& rect) const = 0;
    // Places the row's bars again after bar (NULL: any) changed.
    virtual void FixRowBarPositions(CRuzaControlBar* bar) = 0;

protected:
    virtual ~CRuzaDockRow() = default;
};

// A floating frame: the window a floating bar lies in.
class CRuzaFloatFrame {
public:
    // The frame's own window.
    virtual CWnd* GetFloatWnd() = 0;
    // Docks the hosted bar back where it was docked last.
    virtual void DockFrameToRecentPos() = 0;
    // Starts dragging a torn-off menu's bar in this frame; FALSE when it
    // could not.
    virtual BOOL StartFrameTearOff(CRuzaPopupMenu* menu) = 0;
    // The caption buttons: close, and with customize the menu button of a
    // toolbar's customize button.
    virtual void ShowCustomizeButton(BOOL customize) = 0;
    // The menu caption button, pushed while its menu was open, is drawn up.
    virtual void ReleaseMenuButton() = 0;
    // Fits the frame to its bars and repaints it.
    virtual void FitToContent() = 0;
    // The window the frame was made for as its owner.
    virtual HWND GetFloatOwnerHwnd() const = 0;

    // The floating frame a window is; NULL for any other window.
    static CRuzaFloatFrame* FromWnd(CWnd* wnd) { return dynamic_cast<CRuzaFloatFrame*>(wnd); }
    static const CRuzaFloatFrame* FromWnd(const CWnd* wnd) { return dynamic_cast<const CRuzaFloatFrame*>(wnd); }

protected:
    virtual ~CRuzaFloatFrame() = default;
};

// A dock manager: it lays out the bars of one frame.
class CRuzaDockLayout {
protected:
    virtual ~CRuzaDockLayout() = default;
};

// A node of the layout of a group of docked panes.
class CRuzaDockNode {
protected:
    virtual ~CRuzaDockNode() = default;
};
