// The places docking puts a bar in, as the bars see them: the dock bar
// along a frame edge, the row of it that holds the bar, the floating frame
// the bar lies in, the dock manager that lays a frame's bars out, a node
// of a docked group's layout, a docking pane and a slider. Docking's dock
// bar, row, mini frame, dock manager, bar container, docking pane and
// slider implement them (and take their own class back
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

    // ---- what a bar's record of its recent place asks of it
    // The row when it is still one of the edge's rows and has that serial
    // (a row made since at the same address has another); NULL otherwise.
    virtual CRuzaDockRow* FindEdgeRowBySerial(const CRuzaDockRow* row, unsigned serial) const = 0;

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

    // ---- what a bar's record of its recent place asks of it
    // The row's serial: no two rows made in one run share it.
    virtual unsigned GetRowSerial() const = 0;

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

    // ---- what a bar's record of its recent place asks of it
    // Asks the floating frame behind the handle, later, to check whether
    // it was left empty.
    virtual void PostCheckEmptyTo(HWND frame) const = 0;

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
public:
    // ---- what a bar's record of its recent place asks of it
    // The records that name a node count themselves in its references;
    // the node's manager releases nodes nobody counts. Releasing answers
    // the count left (0: the node checked whether it is empty).
    virtual void AddNodeRef() = 0;
    virtual int ReleaseNodeRef() = 0;
    // A disposed node is no longer counted.
    virtual BOOL IsNodeDisposed() const = 0;
    // Whether the bar is the node's left (first) bar.
    virtual BOOL IsNodeLeftBar(const CWnd* bar) const = 0;

protected:
    virtual ~CRuzaDockNode() = default;
};

// A docking pane: a bar that docks in groups beside other panes, as a tab
// of a tabbed pane, or floating in a mini frame.
class CRuzaDockPane {
public:
    // The pane's own window.
    virtual CRuzaControlBar* GetPaneBar() = 0;

    // The docking pane a window is; NULL for any other window.
    static CRuzaDockPane* FromWnd(CWnd* wnd) { return dynamic_cast<CRuzaDockPane*>(wnd); }

protected:
    virtual ~CRuzaDockPane() = default;
};

// A slider: the bar between docked panes that sizes them; a group's
// default slider holds the group's layout.
class CRuzaDockSlider {
public:
    // The slider's own window.
    virtual CRuzaBaseControlBar* GetSliderBar() = 0;

    // The slider a window is; NULL for any other window.
    static CRuzaDockSlider* FromWnd(CWnd* wnd) { return dynamic_cast<CRuzaDockSlider*>(wnd); }

protected:
    virtual ~CRuzaDockSlider() = default;
};
