// The places docking puts a bar in, as the bars see them: the dock bar
// along a frame edge, the row of it that holds the bar, the floating frame
// the bar lies in, the dock manager that lays a frame's bars out, a node
// of a docked group's layout, a docking pane, a slider, a tabbed bar and
// the wrapper of a plain window shown as a tab. Docking's dock bar, row,
// mini frame, dock manager, bar container, docking pane, slider, tabbed bar
// and wrapper implement them (and take their own class back with their
// static Of, a checked downcast), so the bars call docking through these
// operations and the toolbars' headers name none of docking's classes but
// the tabbed bar, which a tabbed bar answers with and which is only
// declared here. The settings every dock manager shares are kept here too,
// where the bars read them.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "afx/wnd.h"

class CRuzaBaseControlBar;
class CRuzaBaseTabbedBar;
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
    // The registry section of the dockable bars' state ("RuzaControlBars").
    static const CString m_strControlBarsSection;
    // Bars keep their minimum sizes while they are laid out.
    static BOOL m_bMinSizeHandling;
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
    // ---- what the bars' own docking asks of it
    // Where the row stands in the edge's list of rows; NULL when it is not
    // one of them.
    virtual POSITION FindEdgeRow(const CRuzaDockRow* row) const = 0;
    // A new row of that height before the row at that place; NULL when none
    // was made.
    virtual CRuzaDockRow* InsertEdgeRow(POSITION before, int height) = 0;
    // Shows or hides a bar docked in the edge; FALSE when it is not there.
    virtual BOOL ShowEdgeBar(CRuzaBaseControlBar* bar, BOOL show, BOOL delay, BOOL activate) = 0;
    // Where the row stands among the edge's rows, hidden rows counted; 0
    // for NULL or a row not there.
    virtual int FindEdgeRowIndex(const CRuzaDockRow* row) const = 0;
    // Takes a bar out of the edge (and its row); with delay the frame is
    // laid out later.
    virtual void RemoveEdgeBar(CRuzaControlBar* bar, BOOL delay) = 0;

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
    // ---- what the bars' own docking asks of it
    // Adds a bar to the row (a RUZA_DM_ method; rect in screen coordinates
    // or NULL); FALSE when the row did not take it.
    virtual BOOL AddRowBar(CRuzaControlBar* bar, int method, LPCRECT rect, BOOL addAfterLast) = 0;
    // Takes a bar out of the row; an emptied row goes with it.
    virtual void RemoveRowBar(CRuzaControlBar* bar) = 0;
    // Moves a bar of the row to an offset along it.
    virtual void MoveRowBar(CRuzaControlBar* bar, int offset) = 0;
    // Places the row's bars again, moving them with move, all but except.
    virtual void RepositionRowBars(BOOL move, CRuzaControlBar* except) = 0;
    // A bar of the row took a new size.
    virtual void OnRowBarSize(CRuzaControlBar* bar) = 0;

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

    // ---- what the bars' own docking asks of it
    // How many bars the frame holds.
    virtual int GetFrameBarCount() const = 0;
    // Lays the frame's bars out again.
    virtual void AdjustFloatLayout() = 0;
    // Asks the frame, later, to close itself when it holds no visible bar.
    virtual void PostCheckEmpty() = 0;
    // Whether the frame holds a group of docked bars, and inserts a bar
    // into the group's list before or after target.
    virtual BOOL IsGroupFrame() const = 0;
    virtual BOOL InsertGroupBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after) = 0;
    // Takes a bar out of the frame; an emptied frame is destroyed or
    // hidden as asked.
    virtual BOOL RemoveFrameBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty, BOOL hideWhenEmpty) = 0;
    // The pin (roll-up) state.
    virtual BOOL IsFramePinned() const = 0;
    virtual void SetFramePinned(BOOL pinned) = 0;
    // The height of the frame's caption.
    virtual int GetFrameCaptionHeight() const = 0;
    // Where the frame's drag last saw the cursor (screen).
    virtual void SetFrameDragPoint(CPoint point) = 0;
    // Whether the frame may close, and closes it.
    virtual BOOL CanCloseFrame() const = 0;
    virtual void CloseFrame() = 0;

    // The floating frame a window is; NULL for any other window.
    static CRuzaFloatFrame* FromWnd(CWnd* wnd) { return dynamic_cast<CRuzaFloatFrame*>(wnd); }
    static const CRuzaFloatFrame* FromWnd(const CWnd* wnd) { return dynamic_cast<const CRuzaFloatFrame*>(wnd); }

protected:
    virtual ~CRuzaFloatFrame() = default;
};

// A dock manager: it lays out the bars of one frame.
class CRuzaDockLayout {
public:
    // ---- what the bars' own docking asks of it
    // Lists a bar among the frame's top-level bars, at the tail or head.
    virtual BOOL AddLayoutBar(CRuzaBaseControlBar* bar, BOOL tail) = 0;
    // Lists a bar before or after target.
    virtual BOOL InsertLayoutBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after) = 0;
    // Whether the point lies near an edge of the dock site; alignment and
    // outer tell which edge.
    virtual BOOL IsPointNearLayoutSite(CPoint point, DWORD& alignment, BOOL& outer) const = 0;
    // TRUE when no listed bar reaches the point (the quick answer of the
    // look-ups while the bars' places are as they were).
    virtual BOOL InLayoutFreshHole(CPoint point, BOOL exactBar, int sensitivity) const = 0;
    // The bar under the point, of barClass when given; NULL when none.
    virtual CRuzaBaseControlBar* LayoutBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                    CRuntimeClass* barClass) const = 0;
    // The class of the layout's dock bars (its edges).
    virtual CRuntimeClass* GetEdgeBarClass() const = 0;
    // The dock bar along an edge (CBRS_ALIGN_ bits), the first or last
    // found; NULL when none.
    virtual CRuzaDockEdge* FindLayoutEdge(DWORD alignment, BOOL fromHead) const = 0;
    // Hides the smart-docking markers, when there are any (a bar's drag
    // ended).
    virtual void HideLayoutSmartMarkers() = 0;

protected:
    virtual ~CRuzaDockLayout() = default;
};

// A tabbed bar: a docked bar whose tab window shows bars as its tabs.
class CRuzaDockTabs {
public:
    // The tabbed bar's own class.
    virtual CRuzaBaseTabbedBar* GetTabbedBar() = 0;
    // How many tabs it has.
    virtual int GetDockTabCount() const = 0;
    // Shows or hides the tab of that bar.
    virtual BOOL ShowDockTab(CWnd* bar, BOOL show, BOOL delay, BOOL activate) = 0;
    // Takes the bar's tab away (the tabbed bar may go with its last tab).
    virtual BOOL RemoveDockTab(CWnd* bar) = 0;

    // The tabbed bar a window is; NULL for any other window.
    static CRuzaDockTabs* FromWnd(CWnd* wnd) { return dynamic_cast<CRuzaDockTabs*>(wnd); }

protected:
    virtual ~CRuzaDockTabs() = default;
};

// The wrapper that shows a plain window as a tab of a tab window.
class CRuzaTabWrapper {
public:
    // The wrapper a window is; NULL for any other window.
    static const CRuzaTabWrapper* FromWnd(const CWnd* wnd) { return dynamic_cast<const CRuzaTabWrapper*>(wnd); }

protected:
    virtual ~CRuzaTabWrapper() = default;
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
    // The share of its node the pane holds, in percent.
    virtual int GetPaneSplitShare() const = 0;
    // The default slider of the pane's docked group; NULL when it has none.
    virtual CRuzaBaseControlBar* GetPaneDefaultSlider() const = 0;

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
