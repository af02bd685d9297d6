// Docks the control bars of one frame: its dock bars, the bars laid out
// along the frame's edges, the floating mini frames and smart docking.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "user/treestamp.h"

#include <vector>

class CFrameWnd;
class CArchive;
class CMenu;
class CPrintPreviewState;
struct AFX_CMDHANDLERINFO;
struct CRuntimeClass;
class CRuzaAutoHideDockBar;
class CRuzaAutoHideToolBar;
class CRuzaBaseControlBar;
class CRuzaControlBar;
class CRuzaDockBar;
class CRuzaDockingControlBar;
class CRuzaMiniFrameWnd;
class CRuzaMultiMiniFrameWnd;
class CRuzaSlider;
class CRuzaSmartDockingManager;
class CRuzaDockingControlBar;
class CWnd;

// The saved state of one auto-hidden docking pane
// One record of the docking layout: the pane's id, the edge it is pinned
// to, whether it shows, its rectangle and its auto-hide toolbar's group
// flags. Sibling ids are read but never written by this system.
struct RUZA_AUTOHIDEBAR_SAVE_INFO {
    RUZA_AUTOHIDEBAR_SAVE_INFO() = default;
    RUZA_AUTOHIDEBAR_SAVE_INFO(const RUZA_AUTOHIDEBAR_SAVE_INFO& src) { *this = src; }
    // Copies everything but the pane pointer.
    RUZA_AUTOHIDEBAR_SAVE_INFO& operator=(const RUZA_AUTOHIDEBAR_SAVE_INFO& src);
    ~RUZA_AUTOHIDEBAR_SAVE_INFO() { m_lstSiblingBars.RemoveAll(); }
    // Storing writes the state of m_pSavedBar (which must be set); loading
    // reads the members. A short or damaged record throws.
    void Serialize(CArchive& ar);
    // Whether the record names exactly one edge: only such a record may
    // dock and pin its pane.
    BOOL HasOneEdge() const;

    int m_nBarID = -1;
    DWORD m_dwBarAlignment = 0;
    BOOL m_bIsVisible = FALSE;
    CRect m_rectBar = CRect(0, 0, 0, 0);
    CList<UINT, UINT> m_lstSiblingBars;
    BOOL m_bFirstInGroup = TRUE;
    BOOL m_bLastInGroup = TRUE;
    BOOL m_bActiveInGroup = TRUE;
    CRuzaDockingControlBar* m_pSavedBar = NULL;
};

class CRuzaDockManager : public CObject, public CRuzaDockLayout {
public:
    CRuzaDockManager();
    // Deletes the smart-docking manager, then empties the lists.
    ~CRuzaDockManager() override;

    // The dock manager a bar's dock layout is; NULL for NULL.
    static CRuzaDockManager* Of(CRuzaDockLayout* layout) {
        ASSERT(layout == NULL || dynamic_cast<CRuzaDockManager*>(layout) != NULL);
        return static_cast<CRuzaDockManager*>(layout);
    }
    static const CRuzaDockManager& Of(const CRuzaDockLayout& layout) {
        return static_cast<const CRuzaDockManager&>(layout);
    }
    BOOL AddLayoutBar(CRuzaBaseControlBar* bar, BOOL tail) override { return AddControlBar(bar, tail); }
    BOOL InsertLayoutBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after) override {
        return InsertControlBar(bar, target, after);
    }
    BOOL IsPointNearLayoutSite(CPoint point, DWORD& alignment, BOOL& outer) const override {
        return IsPointNearDockSite(point, alignment, outer);
    }
    BOOL InLayoutFreshHole(CPoint point, BOOL exactBar, int sensitivity) const override {
        return InFreshPlacesHole(point, exactBar, sensitivity);
    }
    CRuzaBaseControlBar* LayoutBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                            CRuntimeClass* barClass) const override {
        return ControlBarFromPoint(point, sensitivity, exactBar, barClass);
    }
    CRuntimeClass* GetEdgeBarClass() const override;
    CRuzaDockEdge* FindLayoutEdge(DWORD alignment, BOOL fromHead) const override;
    void HideLayoutSmartMarkers() override;

    // The virtual operations keep the order of their slots (Serialize,
    // the layout record, first).

    // The saved docking layout (RuzaDockManagerState.cpp)
    // Storing writes the layout record; loading reads it into the pending
    // lists that SetDockState applies. Loading touches no live pane: what
    // it would change is done once the whole record has been read, so a
    // record that throws leaves the current layout whole.
    void Serialize(CArchive& ar) override;

    // The bar under the point (ControlBarFromPoint, exact) when the point
    // is near one of its edges; alignment gets that edge.
    virtual CRuzaBaseControlBar* ControlBarFromPointWithAlignment(CPoint point, int sensitivity, DWORD& alignment,
                                                                  CRuntimeClass* barClass,
                                                                  const CRuzaBaseControlBar* exclude) const;
    // The bar under the screen point (its window grown by sensitivity
    // unless exactBar), of barClass when given (derived classes match);
    // NULL when none. A floating frame under the point answers first.
    virtual CRuzaBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar = FALSE,
                                                     CRuntimeClass* barClass = NULL, BOOL checkVisible = FALSE,
                                                     const CRuzaBaseControlBar* exclude = NULL) const;
    // The quick NULL of the look-ups: the point lies in a hole that no
    // listed bar (grown by sensitivity unless exactBar) reaches, made for
    // the bars' places as they still are. A toolbar's look-up for dock bars
    // asks it in line on every move of its drag.
    BOOL InFreshPlacesHole(CPoint point, BOOL exactBar, int sensitivity) const {
        const PlacesHole& hole = m_barPlacesHoles[exactBar ? 0 : 1];
        return hole.margin == (exactBar ? 0 : sensitivity) && hole.rect.PtInRect(point) && m_barPlacesStamp != 0 &&
               m_barPlacesListChanges == m_nBarListChanges && PlacesStampHolds();
    }
    // ControlBarFromPoint for a caller that found no floating frame under
    // the point but the one exclude lies in: the docked bars alone answer.
    CRuzaBaseControlBar* DockedControlBarFromPoint(CPoint point, int sensitivity, BOOL exactBar,
                                                   CRuntimeClass* barClass, BOOL checkVisible,
                                                   const CRuzaBaseControlBar* exclude) const;
    // The first visible listed mini frame under the point, not exclude.
    virtual CRuzaMiniFrameWnd* MiniFrameFromPoint(CPoint point, CRuzaMiniFrameWnd* exclude = NULL,
                                                  BOOL multiOnly = FALSE) const;
    // The docking status at the point: 0 none, 1 into a dock bar, 2 to the
    // target docking bar or (no target) the frame edge, 3 a tab of target.
    virtual int FindDockSiteAtPoint(CPoint point, int sensitivity, DWORD allowedAlignment,
                                    CRuzaBaseControlBar*& target, const CRuzaBaseControlBar* exclude,
                                    CRuzaControlBar* dragged) const;
    // Mini frames register while their window exists; FALSE when already
    // (or, removing, not) listed.
    virtual BOOL AddMiniFrame(CRuzaMiniFrameWnd* frame);
    virtual BOOL RemoveMiniFrame(CRuzaMiniFrameWnd* frame);
    // The bar with that control id, docked, listed or (searchMiniFrames)
    // floating; NULL when none.
    virtual CRuzaBaseControlBar* FindBarByID(UINT id, BOOL searchMiniFrames = TRUE) const;
    // The first (fromHead) or last dock bar, auto-hide dock bars included,
    // whose alignment is alignment & 0xF000. (The bars' "FindDockBar".)
    virtual CRuzaDockBar* FindControlBarByID(DWORD alignment, BOOL fromHead = TRUE) const;
    // The dock bar that holds the window as a docked bar.
    virtual CRuzaDockBar* FindDockBarForWindow(CWnd* wnd) const;
    // Every dock bar takes its bars' places as their preferred ones, then
    // the docking area is laid out.
    virtual void UpdateAllDockBarsLayout();
    // Every bar and mini frame re-lays itself out, then the docking area.
    virtual void RecalcFrameLayout(BOOL notify = TRUE);
    // Places every listed bar along the frame's edges, in one deferred
    // batch unless the caller passes its own.
    virtual void AdjustDockingLayout(HDWP hdwp = NULL);
    // A dragged mini frame moved: docks its bar when it rests near a dock
    // site it may dock to. TRUE when the frame keeps floating.
    virtual BOOL OnMoveMiniFrame(CWnd* frame);
    // Every bar and mini frame recomputes its non-client area.
    virtual void UpdateFramesAfterStyleChange();
    // Every bar's and floating frame's own state under the profile, then
    // the layout record as the binary value "DockingCBAndSliders" under
    // "<path>RuzaDockManager-<id>". TRUE when the record was written.
    virtual BOOL SaveState(LPCTSTR profile = NULL, UINT id = (UINT)-1);
    // Every bar's and floating frame's own state, then the layout record
    // into the pending lists. TRUE when the whole record was read; a
    // missing value leaves the pending lists as they were; a damaged one
    // destroys every window the read made, leaves every live pane where it
    // is and stops SetDockState until the next good load.
    virtual BOOL LoadState(LPCTSTR profile = NULL, UINT id = (UINT)-1);
    // Applies the pending layout once every bar of the frame exists.
    virtual void SetDockState();
    // The last load failed: SetDockState does nothing.
    BOOL IsDockStateLoadFailed() const { return m_bDisableRestoreDockState; }
    // A pane is going: the groups and floating frames of a layout waiting
    // to be applied forget it.
    void ForgetLoadedBar(CRuzaBaseControlBar* bar);
    // The registry value of the layout record.
    static const CString m_strDockManagersSection;  // "RuzaDockManagers"
    // Hides (show FALSE) the bars with CBRS_HIDE_INPLACE and shows them
    // again; always FALSE.
    virtual BOOL ShowDelayedControlBars(BOOL show);
    // The frame lost or got the activation: its floating frames hide and
    // come back.
    virtual void OnActivateFrame(BOOL activate);
    // Keeps a bar docking to a frame edge within the largest share of the
    // docking area; TRUE when rect was set to that share.
    virtual BOOL AdjustRectToClientArea(CRect& rect, DWORD alignment);

    // Sets the default docking mode of every dock manager; mode 128 is
    // stored as 129 and then also keeps the value.
    static void SetDockingMode(int mode, int value = 0);
    static int GetDockingMode() { return m_dockModeGlobal; }
    // Ctrl held down, as the move a floating frame handles read it once for
    // all its steps; read from the keyboard outside such a move.
    static BOOL IsControlKeyDown();
    // Keeps the Ctrl state read for one move for as long as it lives.
    class CMoveControlKey {
    public:
        CMoveControlKey() : m_nOld(m_nMoveControlKey) { m_nMoveControlKey = IsControlKeyDown() ? 1 : 0; }
        ~CMoveControlKey() { m_nMoveControlKey = m_nOld; }
        CMoveControlKey(const CMoveControlKey&) = delete;
        CMoveControlKey& operator=(const CMoveControlKey&) = delete;
        BOOL IsDown() const { return m_nMoveControlKey; }

    private:
        int m_nOld;
    };
    static int GetSmartDockingValue() { return m_nSmartDockingValue; }

    // Binds the manager to its frame; always TRUE.
    BOOL Create(CFrameWnd* frame);
    CFrameWnd* GetDockSiteFrameWnd() const { return m_pParentWnd; }

    // Creates a dock bar for every edge in alignment (CBRS_ALIGN_ bits)
    // that has none yet and lets bars dock there; FALSE when a window
    // could not be made.
    BOOL EnableDocking(DWORD alignment);
    DWORD GetEnabledDockAlignment() const { return m_dwEnabledDockAlignment; }
    // Creates an auto-hide dock bar for every edge in alignment that has
    // none yet (after the edge's dock bar) and lets auto-hidden bars go
    // there.
    BOOL EnableAutoHideBars(DWORD alignment);
    DWORD GetEnabledAutoHideAlignment() const { return m_dwEnabledSlideAlignment; }

    // The frame's top-level bars, in layout order (outermost first); with
    // autoHide the list of auto-hidden bars' sliders.
    BOOL AddControlBar(CRuzaBaseControlBar* bar, BOOL tail = TRUE, BOOL autoHide = FALSE,
                       BOOL insertBeforeFloating = FALSE);
    BOOL InsertControlBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after = TRUE);
    void RemoveControlBarFromDockManager(CRuzaBaseControlBar* bar, BOOL destroy = TRUE, BOOL adjustLayout = FALSE,
                                         BOOL autoHide = FALSE, CRuzaBaseControlBar* replacement = NULL);
    const CObList& GetControlBars() const { return m_lstControlBars; }
    const CObList& GetAutoHideSliders() const { return m_lstAutoHideBars; }
    const CObList& GetMiniFrames() const { return m_lstMiniFrames; }
    // Appends the frame's bars: docked bars of the dock bars, tabs (with
    // includeTabs), rebar bands (when the bars menu lists them), listed
    // bars, auto-hidden bars (with includeAutoHide), floating bars. A class
    // filter matches that exact class only.
    void GetControlBarList(CObList& list, BOOL includeAutoHide = FALSE, CRuntimeClass* barClass = NULL,
                           BOOL includeTabs = FALSE) const;

    // Brings the listed bars of that edge (any edge for 0) to the top of
    // the z-order, from the tail; skipTrailingBars passes over the control
    // bars and sliders at the tail up to the first other bar.
    void BringBarsToTop(DWORD alignment = 0, BOOL skipTrailingBars = FALSE);
    // Docking bars shown as MDI tabbed documents that are hidden, by window.
    void AddHiddenMDITabbedBar(CRuzaBaseControlBar* bar);
    void RemoveHiddenMDITabbedBar(CRuzaBaseControlBar* bar);
    const CList<HWND, HWND>& GetHiddenMDITabbedBars() const { return m_lstHiddenMDITabbedBars; }

    // Whether the point is near an enabled edge of the docking area (the
    // outer area first); alignment gets the edge.
    BOOL IsPointNearDockSite(CPoint point, DWORD& alignment, BOOL& outerEdge) const;
    // Docks the bar into the first dock bar of that id (any when 0) that
    // takes it, at rect (screen) when given.
    void DockControlBar(CRuzaBaseControlBar* bar, UINT dockBarId = 0, LPCRECT rect = NULL);

    // The area left inside the docked bars, and inside the dock bars only
    // (frame client coordinates), as the last layout left them.
    const CRect& GetInnerDockRect() const { return m_rectDockBarBounds; }
    const CRect& GetOuterDockRect() const { return m_rectOuterEdgeBounds; }
    // The outer one on the screen (as the frame maps it); kept while the
    // frame's window tree and the rectangle hold.
    CRect GetOuterDockRectOnScreen() const;
    // When not empty, docked bars lay out in this part of the client area
    // (frame client coordinates) instead of all of it.
    void SetClientAreaBounds(const CRect& rect) { m_rectClientAreaBounds = rect; }
    const CRect& GetClientAreaBounds() const { return m_rectClientAreaBounds; }
    // Set by the frame around its own WM_SIZE handling: no frame layout
    // runs meanwhile.
    void SetSizeFrame(BOOL sizing) { m_bSizeFrame = sizing; }
    BOOL IsSizeFrame() const { return m_bSizeFrame; }
    // Docking on: off, no layout runs.
    void EnableDockingLayout(BOOL enable) { m_bEnableAdjustLayout = enable; }
    BOOL IsDockingEnabled() const { return m_bEnableAdjustLayout; }
    BOOL IsInLayout() const { return m_bAdjustingBarLayout; }
    BOOL IsBarsHiddenForDelay() const { return m_bHiddenForDelay; }

    // Auto-hidden bars slide out on a click instead of on hovering.
    void SetAutoHideOnClick(BOOL onClick) { m_bHideAutoHideBarsOnClick = onClick; }
    BOOL IsAutoHideOnClick() const { return m_bHideAutoHideBarsOnClick; }
    // Floating frames that are not toolbar frames get a maximize button;
    // byDblClick: a caption double click maximizes instead of docking.
    void EnableMaximizeFloatingBars(BOOL enable = TRUE, BOOL byDblClick = FALSE) {
        m_bMaximizeFloatingBars = enable;
        m_bMaximizeFloatingBarsByDblClick = byDblClick;
    }
    BOOL AreFloatingBarsCanBeMaximized() const { return m_bMaximizeFloatingBars; }
    BOOL IsMaximizeFloatingBarsByDblClick() const { return m_bMaximizeFloatingBarsByDblClick; }

    // The bars menu: every bar that is listed in it and can be closed.
    // toolbarsOnly: toolbars only; rebarPanes: rebar bands too; a
    // customize command (0: none) adds a last item.
    void EnableControlBarsMenu(BOOL enable = TRUE) { m_bControlBarsContextMenu = enable; }
    void EnableControlBarsMenu(BOOL enable, UINT customizeCmd, const CString& customizeText,
                               BOOL toolbarsOnly = FALSE, BOOL rebarPanes = FALSE) {
        m_bControlBarsContextMenu = enable;
        m_uiCustomizeCmd = customizeCmd;
        m_strCustomizeText = customizeText;
        m_bControlBarsContextMenuToolbarsOnly = toolbarsOnly;
        m_bControlBarsMenuRebarPanes = rebarPanes;
    }
    BOOL IsControlBarsMenuEnabled() const { return m_bControlBarsContextMenu; }
    BOOL IsControlBarsMenuToolbarsOnly() const { return m_bControlBarsContextMenuToolbarsOnly; }
    BOOL IsControlBarsMenuRebarPanes() const { return m_bControlBarsMenuRebarPanes; }
    UINT GetCustomizeCommand() const { return m_uiCustomizeCmd; }
    const CString& GetCustomizeText() const { return m_strCustomizeText; }
    // Hidden states, broadcasts and the bars menu
    // (RuzaDockManagerState.cpp)
    // Fills menu with the bars menu: toolbars, then (unless toolbarsOnly)
    // a separator and the other closable bars, tabs each as an item, the
    // hidden MDI-tabbed bars, last the customize command. The items are
    // remembered by command id until the next build or toggle.
    void BuildControlBarsMenu(CMenu& menu, BOOL toolbarsOnly);
    // Shows the bars menu at the screen point, owned by the top-level
    // frame, which routes its commands back through
    // ProcessControlBarsMenuCommand. FALSE when the menu is off.
    BOOL OnControlBarContextMenu(CPoint point);
    // A command or update-UI request of the last built bars menu: toggles
    // the bar or checks its item. FALSE for ids that are not the menu's.
    BOOL ProcessControlBarsMenuCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);
    // A popup menu of the frame closed: the bars menu is no longer shown.
    void OnClosePopupMenu() { m_bControlBarsMenuIsShown = FALSE; }
    // A frame filled a menu of its own with the bars menu.
    void MarkControlBarsMenuShown() { m_bControlBarsMenuIsShown = TRUE; }
    BOOL IsControlBarsMenuShown() const { return m_bControlBarsMenuIsShown; }
    // The floating frames hide while the backstage view is open (FALSE)
    // and come back when it closes (TRUE).
    void ShowAllMiniFrames(BOOL show);
    // Print preview hides the auto-hidden panes, floating frames and bars
    // that agree to hide, and leaving shows the ones still alive again.
    void SetPrintPreviewMode(BOOL preview, CPrintPreviewState* state);
    BOOL IsPrintPreviewMode() const { return m_bIsPrintPreviewMode; }
    // The message sent to every floating frame; always TRUE.
    BOOL SendMessageToMiniFrames(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // The message sent to every listed bar and its children, then to every
    // auto-hidden pane and its children; always TRUE.
    BOOL SendMessageToControlBars(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // Every visible floating frame repaints, frame and children.
    void RedrawAllMiniFrames();
    // The floating frames listed in their z-order, topmost first; frames
    // not found on that level are dropped.
    void ResortMiniFramesForZOrder();

    // ---- auto-hidden panes (RuzaDockManagerAutoHide.cpp)
    // Puts the pane's button on a toolbar (a new one of the class below when
    // none is given) in the auto-hide dock bar of the pane's edge, lists
    // its slider and places both; NULL when no auto-hide dock bar serves
    // the edge or no toolbar could be made.
    CRuzaAutoHideToolBar* AddAutoHideBar(CRuzaDockingControlBar* bar, CRuzaAutoHideToolBar* toolbar = NULL);
    // initial: the slider's group fitted into the docking area at its
    // edge; else the pane and its slider stretched along the edge and put
    // just outside the docking area, where a slide out starts.
    void AlignAutoHideBar(CRuzaSlider* slider, BOOL initial);
    // Every shown auto-hidden pane but exclude slides in (at once with
    // immediately).
    void HideAutoHideBars(CRuzaDockingControlBar* exclude = NULL, BOOL immediately = FALSE);
    // The class of the auto-hide toolbars made for pinned panes.
    static CRuntimeClass* m_pAutoHideToolbarRTC;
    // ---- end auto-hidden panes

    // Floating frames and docking panes
    // The smart docking manager of the dock site, made on first use and
    // made again after the look changed.
    CRuzaSmartDockingManager* GetSmartDockingManager();
    // A smart-docking drag runs (its markers are made and it has started).
    BOOL IsSmartDockingActive() const;
    // The frame's window updates are locked: no roll-up, no button hits.
    BOOL IsWindowUpdateLocked() const { return m_bLockUpdate; }
    // Auto-hidden panes report their auto-hide button's visibility (else
    // they report hidden); off.
    static BOOL m_bAutoHideVisibleOption;

    // What the drag frame asks while a bar is dragged
    // Locks (or unlocks) the dock site's window updates; nothing while
    // smart docking is under way or when already in that state. Every
    // floating frame and bar is painted and locked or unlocked in turn.
    void LockUpdate(BOOL lock);
    // The rectangle the dragged bar or floating frame would take if dropped
    // at the screen point (empty: it would float), the docking bar under it
    // and whether the point is on that bar's caption or tab area.
    void CalcExpectedDockedRect(CWnd* dragged, CPoint point, CRect& rect, BOOL& onCaptionOrTab,
                                CRuzaDockingControlBar*& target);

    // Smart docking in progress: NULL when not active.
    CRuzaSmartDockingManager* m_pSDManager;
    CFrameWnd* m_pParentWnd;

    // The smart-docking markers are rebuilt when next shown.
    static BOOL m_bSDParamsModified;
    // Docking sensitivity in pixels.
    static int m_nDockSensitivity;
    // How long (ms) a dragged frame rests near a dock bar before it docks.
    static UINT m_nToolbarDockDelay;
    // The same near a docking bar, a frame edge or a multi mini frame.
    static UINT m_nDockingBarDockDelay;
    // Read by the expected-rect computation and the mini frame; never set.
    static BOOL m_bIgnoreEnabledAlignment;
    // ForceAdjustLayout does nothing without it unless forced.
    static BOOL m_bForceAdjustLayout;
    // Set while a layout is restored: bars report their stored visibility.
    static BOOL& m_bRestoringDockState;  // CRuzaDockSettings's
    // Docked bars are kept at their minimum size (off unless set).
    static BOOL& m_bMinSizeHandling;  // CRuzaDockSettings's
    // While set, no dock manager lays its frame out.
    static BOOL m_bLayoutSuspended;
    // Docking bars start with this slide mode.
    static int m_nDefaultSlideMode;
    // Registry sections of the bar bases' state.
    static const CString& m_strBaseControlBarsSection;  // "RuzaBaseControlBars", CRuzaDockSettings's
    static const CString& m_strControlBarsSection;     // "RuzaControlBars", CRuzaDockSettings's

private:
    static int m_nMoveControlKey;  // -1 outside a frame's move, else the Ctrl state it read
    // The bar's rectangle laid against the edge of area it docks to.
    static void FitBarRect(CRect& rect, DWORD alignment, const CRect& area, BOOL clamp);
    // The steps of a layout: each bar's place, and the corner offsets of
    // the auto-hide dock bars.
    HDWP LayoutOneBar(CRuzaBaseControlBar* bar, CRect& area, HDWP hdwp);
    void CalcAutoHideCorners();
    // The client area to dock into, in frame client coordinates.
    CRect GetDockArea() const;
    CRuzaBaseControlBar* FindListedBarByID(UINT id) const;
    // The bars that keep a state: docked in the dock bars, or floating.
    void CollectStateBars(CObList& bars) const;
    // The decision OnMoveMiniFrame waits for starts again.
    void ResetPendingDock();
    // The steps of OnMoveMiniFrame.
    BOOL IsQuietMove(CWnd* wnd);
    BOOL JoinGroupUnderCursor(CRuzaMiniFrameWnd* frame, BOOL& result);
    BOOL WaitsForDockDelay(CRuzaMiniFrameWnd* frame, CRuzaBaseControlBar* target, int status);
    BOOL CreateEdgeBar(CRuntimeClass* barClass, DWORD edge);
    // The edge bars (auto-hide ones or not) of the alignment, made where
    // missing; each edge done is added to enabled.
    BOOL EnableEdgeBars(DWORD alignment, BOOL autoHide, DWORD& enabled);

    BOOL m_bEnableAdjustLayout;         // docking enabled
    BOOL m_bLockUpdate;                 // the frame is locked for updates
    BOOL m_bSizeFrame;                  // the frame is in its WM_SIZE
    CRect m_rectClientAreaBounds;       // client area override
    CObList m_lstControlBars;
    // The bars' screen rectangles as the bar look-up last read them, in
    // list order: they hold while the list (its change count), the bars'
    // windows and the window tree of the dock site (its stamp) are
    // unchanged; the look-up checks the windows of the bars it meets. NULL
    // when they cannot be kept: a bar lies outside that tree (as it did at
    // the missed stamp), or there is no dock site.
    struct BarPlace {
        const CObject* bar;
        HWND hwnd;
        CRect rect;
    };
    mutable std::vector<BarPlace> m_barPlaces;
    mutable ULONGLONG m_barPlacesStamp = 0;
    mutable ULONGLONG m_barPlacesMissed = 0;
    mutable ULONG m_barPlacesListChanges = 0;
    ULONG m_nBarListChanges = 0;  // counts the changes of m_lstControlBars
    // Rectangles that no kept place, grown by the margin, reaches: a point
    // in one finds no kept bar. One per margin asked with (the look-up's
    // exact and grown forms); valid for the places as last read.
    struct PlacesHole {
        int margin = -1;  // -1: none
        CRect rect;
    };
    mutable PlacesHole m_barPlacesHoles[2];
    // The outer dock rectangle on the screen, mapped from m_rectOuterKept
    // under the frame's tree stamp (0: none kept).
    mutable ULONGLONG m_outerOnScreenStamp = 0;
    mutable CRect m_rectOuterKept;
    mutable CRect m_rectOuterOnScreen;
    // Makes the hole around a point that no kept place holds.
    void MakePlacesHole(PlacesHole& hole, CPoint point, int margin) const;
    // The dock site's window tree is as the places were read under.
    BOOL PlacesStampHolds() const;
    // The site's tree, watched for PlacesStampHolds (a drag asks on each move).
    mutable TAVTREEWATCH m_siteTreeWatch{};
    // ControlBarFromPoint past its quick answer.
    CRuzaBaseControlBar* LookUpControlBar(CPoint point, int sensitivity, BOOL exactBar, CRuntimeClass* barClass,
                                          BOOL checkVisible, const CRuzaBaseControlBar* exclude) const;
    // LookUpControlBar past the floating frames: the kept places, else the
    // listed bars.
    CRuzaBaseControlBar* LookUpDockedBar(CPoint point, int sensitivity, BOOL exactBar, CRuntimeClass* barClass,
                                         BOOL checkVisible, const CRuzaBaseControlBar* exclude) const;
    // forget: read the places again whatever the stamp.
    const std::vector<BarPlace>* BarPlaces(BOOL forget = FALSE) const;
    const std::vector<BarPlace>* ReadBarPlaces(HWND site, ULONGLONG stamp) const;
    CObList m_lstAutoHideBars;          // sliders of auto-hidden bars
    CObList m_lstLoadedBars;            // read by a load, waiting to be applied
    CObList m_lstLoadedTabbedBars;
    CObList m_lstLoadedMiniFrames;
    CObList m_lstMiniFrames;
    CRect m_rectDockBarBounds;          // inner dock rectangle
    CRect m_rectOuterEdgeBounds;        // outer dock rectangle
    DWORD m_dwEnabledDockAlignment;
    DWORD m_dwEnabledSlideAlignment;
    BOOL m_bHideAutoHideBarsOnClick;
    BOOL m_bMaximizeFloatingBars;
    BOOL m_bMaximizeFloatingBarsByDblClick;
    // The docking a dragged frame waits for: it docks only after the
    // cursor rested near the same target for the dock delay.
    CRuzaBaseControlBar* m_pLastTargetBar;
    CRuzaMultiMiniFrameWnd* m_pLastMultiMiniFrame;
    DWORD m_clkLastTime;
    int m_statusLast;
    // The frame (by object and window) and control bar whose last move
    // changed nothing: their next move changes nothing either while nothing
    // waits, the markers are down, the frame runs no dock timer and the bar
    // answers "no change" at once (CRuzaControlBar::AnswersNoDockChangeAt).
    // Any other answer, and the frame leaving the list, forget them.
    struct QuietMove {
        const CWnd* frame = NULL;
        HWND hwnd = NULL;
        const CObject* bar = NULL;
    } m_quietMove;
    BOOL m_bIsPrintPreviewMode;
    CList<HWND, HWND> m_lstBarsHiddenInPreview;  // by handle: windows may go meanwhile
    BOOL m_bAdjustingBarLayout;         // in layout
    BOOL m_bInRecalcLayout;             // in recalc
    BOOL m_bDisableRestoreDockState;    // the last load failed
    // What a load read, waiting for SetDockState
    CList<RUZA_AUTOHIDEBAR_SAVE_INFO, RUZA_AUTOHIDEBAR_SAVE_INFO&> m_lstLoadedAutoHideBars;
    // The slider each loaded pane belongs to, by handles.
    CMap<HWND, HWND, HWND, HWND> m_mapLoadedBarSliders;
    // The windows the last load made (groups, their tabbed panes, floating
    // frames) until SetDockState applies them; a load before that destroys
    // them first.
    CList<HWND, HWND> m_lstLoadMadeWindows;
    // The pending lists by handle, as SetDockState walks them: an entry may
    // be destroyed before the layout is applied.
    CList<HWND, HWND> m_lstLoadedBarWnds;
    CList<HWND, HWND> m_lstLoadedTabbedBarWnds;
    CList<HWND, HWND> m_lstLoadedMiniFrameWnds;
    void DestroyPendingWindows();
    // The loaded lists; ForgetPendingLists forgets the sliders of the
    // loaded panes too.
    void ForgetLoadedLists();
    void ForgetPendingLists();
    void SerializeStore(CArchive& ar);
    void SerializeLoad(CArchive& ar);
    // What reading the bars and sliders would do to a live pane, done once
    // the whole record has been read.
    struct LoadJoin {
        HWND bar;
        HWND slider;  // NULL: no slider before it
    };
    // The steps of SerializeLoad, by record kind.
    void LoadTabbedBarRecords(CArchive& ar);
    void LoadPaneAndGroupRecords(CArchive& ar, CList<LoadJoin, LoadJoin&>& joins);
    CRuzaSlider* ReadLoadedSlider(CArchive& ar);
    void LoadMiniFrameRecords(CArchive& ar);
    void ApplyLoadedJoins(const CList<LoadJoin, LoadJoin&>& joins);
    void HideLoadedMDITabbedBars(const CList<LONG, LONG>& hiddenIds);
    // The per-bar states (save TRUE) or their loading.
    BOOL SaveLoadBarStates(LPCTSTR profile, BOOL save);
    // A load threw: every window it made goes, the pending lists empty.
    void ForgetFailedLoad(const CList<HWND, HWND>& before);
    // The steps of SetDockState. floatPanes: restored panes first float
    // out of the groups they are in (a layout record re-docks them).
    void RestoreBarPlaces(BOOL floatPanes);
    void ApplyLoadedBar(HWND hwnd);
    void ApplyLoadedAutoHideBars();
    void ReleaseEmptyAfterLoad();
    CList<HWND, HWND> m_lstHiddenOnDeactivate;
    CList<HWND, HWND> m_lstDelayedHidden;
    CList<HWND, HWND> m_lstHiddenMDITabbedBars;
    CList<HWND, HWND> m_lstHiddenForBackstage;
    CMap<UINT, UINT, HWND, HWND> m_mapControlBarsInMenu;  // by handle: bars may go meanwhile
    BOOL m_bControlBarsMenuIsShown;
    BOOL m_bControlBarsContextMenu;     // the bars menu is offered
    BOOL m_bControlBarsContextMenuToolbarsOnly;
    BOOL m_bControlBarsMenuRebarPanes;
    UINT m_uiCustomizeCmd;
    CString m_strCustomizeText;
    BOOL m_bHiddenForDelay;

    static int& m_dockModeGlobal;  // CRuzaDockSettings's
    static int m_nSmartDockingValue;
};
