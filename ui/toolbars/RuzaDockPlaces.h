// The places docking puts a bar in, as the bars see them: the dock bar
// along a frame edge, the row of it that holds the bar, the floating frame
// the bar lies in, the dock manager that lays a frame's bars out and a node
// of a docked group's layout. Docking's dock bar, row, mini frame, dock
// manager and bar container implement them and take their own class back
// with their static Of (a checked downcast), so the toolbars' headers name
// none of docking's classes.
#pragma once

class CWnd;
class CRuzaBaseControlBar;

// A dock bar: the bar window along one edge of a frame.
class CRuzaDockEdge {
public:
    // The dock bar's own window.
    virtual CRuzaBaseControlBar* GetEdgeBar() = 0;

protected:
    virtual ~CRuzaDockEdge() = default;
};

// A row of docked bars in a dock bar.
class CRuzaDockRow {
protected:
    virtual ~CRuzaDockRow() = default;
};

// A floating frame: the window a floating bar lies in.
class CRuzaFloatFrame {
public:
    // The frame's own window.
    virtual CWnd* GetFloatWnd() = 0;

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
