// The bar that can be dragged between the frame's dock bars and floating
// mini frames: toolbars, menu bars, docking panes, tabbed bars, caption and
// outlook bars and the ribbon bar derive from it. Its docking, floating
// and dragging go through the places of ui/toolbars/RuzaDockPlaces.h
// (RuzaControlBarDocking.cpp); what needs docking's own classes is defined
// in docking (ui/docking/src/RuzaControlBarFloating.cpp).
#pragma once

#include "ui/toolbars/RuzaDragFrameImpl.h"
#include "ui/toolbars/RuzaRecentDockInfo.h"
#include "ui/toolbars/RuzaBaseControlBar.h"

class CMenu;

// Docking methods of the dock and float operations.
enum {
    RUZA_DM_PLAIN = 0,     // the position menu's Floating
    RUZA_DM_MOUSE = 1,     // by mouse drag
    RUZA_DM_DBLCLICK = 2,  // to the recent position
    RUZA_DM_RECT = 4,      // at a rectangle given by the docking framework
    RUZA_DM_OUTLINE = 5,   // from an outline drag
};
// The button-up a bar sends itself to end its drag and keep the mini
// frame it left behind.
constexpr WPARAM RUZA_KEEP_LEFT_BEHIND = 0xFFFF;

class CRuzaControlBar : public CRuzaBaseControlBar {
    DECLARE_DYNCREATE(CRuzaControlBar)
public:
    CRuzaControlBar();
    ~CRuzaControlBar() override;

    // Overrides of the base bar.
    // A tab of a tabbed bar, or a wrapped window in a tab window.
    BOOL IsTabbed() const override;
    BOOL IsResizable() const override { return FALSE; }
    BOOL CanBeDocked(CRuzaDockEdge* dockBar) const override;
    // Not while auto-hidden; else the MDI frame of the dock site decides.
    BOOL CanBeTabbedDocument() const override;
    // The docking state under "RuzaControlBars" first (recent rectangles,
    // edge, row, floating flag, MRU width, pin state), then the base part.
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;

    BOOL DockControlBar(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) override;
    // Moves the bar into a new mini frame at rect (or under the cursor for
    // a mouse drag). FALSE only when no mini frame could be made.
    BOOL FloatControlBar(CRect rect, int method, BOOL show = TRUE) override;
    void RecalcLayout() override;
    CRuzaFloatFrame* CreateDefaultMiniframe(CRect rect) override;
    // The bar leaves its dock bar.
    void OnBeforeChangeParent(CWnd* newParent, BOOL delay = FALSE) override;
    void OnAfterChangeParent(CWnd* oldParent) override;
    void UndockControlBar(BOOL delay = FALSE) override;
    // The layer lays out in the new direction; a docked horizontal bar
    // goes back to its virtual rectangle.
    void OnRTLChanged(BOOL isRTL) override;

    // The virtual operations keep the order of their slots.
    virtual BOOL IsInDragMode() const { return m_bDragMode; }
    virtual void GetMinSize(CSize& size) const { size = m_sizeMin; }
    virtual int GetStretchStep() const { return 10; }
    // How much the window may grow toward its full (virtual) size.
    virtual int GetAvailableExpandSize() const;
    // How much the window may shrink down to its minimum size.
    virtual int GetAvailableShrinkSize() const;
    virtual BOOL AllowsSiblingBars() const { return !m_bExclusiveRow; }
    virtual void CopyControlBarState(CRuzaControlBar* source);
    // Listed in the dock manager's bars menu (when it can be closed too).
    virtual BOOL IsListedInBarsMenu() const { return TRUE; }
    virtual void GetBarName(CString& name) const;
    virtual void SetBarFlag(BOOL flag) { m_bBarFlag3 = flag; }
    virtual void SetExclusiveRowMode(BOOL exclusive = TRUE) { m_bExclusiveRow = exclusive; }
    virtual BOOL IsExclusiveRow() const { return m_bExclusiveRow; }
    // The dock bar becomes the parent; the bar takes its alignment and
    // borders and is no longer floating.
    virtual void AttachToDockBar(CRuzaDockEdge* dockBar, int method);
    virtual BOOL DockByMouse(CRuzaDockEdge* dockBar);
    // The extent of the laid-out buttons; none here.
    virtual CSize CalcButtonsExtent(BOOL vertical) { return CSize(0, 0); }
    // Moves the bar to requested (parent coordinates), kept at its minimum
    // size unless ignoreMinSize; answers the new size minus the old.
    virtual CSize MoveByAlignment(CRect requested, BOOL ignoreMinSize = FALSE);
    // Grows (positive) or shrinks the bar along its row as far as it may;
    // answers the change made.
    virtual int StretchControlBar(int delta, BOOL vertical);
    virtual CRuzaBaseControlBar* ProcessDragMove(int* status) {
        *status = 0;
        return this;
    }
    // 1 when the dragged bar should change between docked and floating
    // (target: the dock bar under the cursor), else 0.
    virtual int CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target);
    // Whether CheckDockStateChange, asked with the cursor at point, answers
    // 0 and no target without looking further: the bar runs this class's
    // own check (no derived class's), lies in no dock bar, and manager, the
    // dock manager of its dock site, knows no dock bar near the point.
    // FALSE when it would look further.
    BOOL AnswersNoDockChangeAt(CPoint point, int sensitivity, const CRuzaDockLayout& manager);
    // Docks the bar where it was docked last (a bar stored as floating is
    // only shown or hidden).
    virtual void DockToRecentPos(CRuzaDockLayout* manager);
    virtual void StopDragging();
    virtual BOOL OnBeforeFloat(CRect& rect, int method) { return TRUE; }
    virtual void OnAfterFloat();
    virtual BOOL Create(LPCTSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        DWORD controlBarStyle = RUZA_BAR_CAN_FLOAT, CCreateContext* context = NULL);
    // Create with an extended window style, given to the window at its
    // creation.
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                          DWORD controlBarStyle = RUZA_BAR_CAN_FLOAT, CCreateContext* context = NULL);
    using CRuzaBaseControlBar::CreateEx;
    using CWnd::Create;
    // The rectangle grown to the minimum size, minus the window size.
    virtual CSize CalcRectDelta(int left, int top, int right, int bottom) const;
    // The window takes the size the bar wants; a docked bar's row and
    // frame follow with recalcLayout.
    virtual void AdjustSizeImmediate(BOOL recalcLayout = TRUE);
    virtual void ToggleAutoHide() {}
    // Closes the floating bar's mini frame when it agrees.
    virtual void OnPressCloseButton();
    virtual void ConvertToTabbedDocument(BOOL activate = TRUE) {}
    // The position menu (Floating, Docking, Tabbed Document, Auto Hide,
    // Hide); FALSE when none is shown.
    virtual BOOL OnShowPositionMenu(CPoint point);
    virtual BOOL OnBeforeShowPositionMenu(CMenu* menu) { return TRUE; }
    virtual BOOL OnAfterShowPositionMenu(int command) { return TRUE; }
    // The string resource id; FALSE when no module holds it.
    virtual BOOL GetTooltipText(int id, CString& text);
    virtual void EnterDragModeKeepPoint() { EnterDragMode(FALSE); }
    virtual void DrawDragRect(CRect rectNew, CRect rectOld) {}
    // Remembers the pin state of the mini frame the bar leaves.
    virtual BOOL OnBeforeDock(CRuzaBaseControlBar** dockBar, LPCRECT rect, int method);
    virtual void OnAfterDock(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) {}
    virtual void OnBeforeStretch(int& delta) {}
    virtual void OnAfterStretch(int delta) {}
    // Re-parents the bar (out of its mini frame when floating).
    virtual void ChangeParent(CWnd* newParent, int method);
    virtual void SetDragMode(BOOL drag) { m_bDragMode = drag; }
    virtual BOOL DockControlBarToDockBar(CRuzaBaseControlBar* target, LPCRECT rect, int method);
    // Captures the mouse and drags the docked bar.
    virtual void EnterDragMode(BOOL changeHotPoint);
    virtual void StoreRecentDockInfo();

    // Whether a floating bar dragged with the cursor at point docks into a
    // dock bar whose window is rectDock, the bar's window being rectWindow:
    // inside the dock bar, or at most the sensitivity (scaled by the part
    // of the bar beyond the cursor) away from it. A bar of no width or
    // height docks only with the cursor inside.
    static BOOL IsNearDockBar(CPoint point, const CRect& rectDock, const CRect& rectWindow, int sensitivity);

    // Borders inside the window; the last argument makes them transparent.
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0, BOOL transparent = FALSE);
    void SetBordersRect(const RECT& borders, BOOL transparent = FALSE);
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
    BOOL IsTransparentBorders() const { return m_bTransparentBorders; }
    // Shrinks rect to the part inside the borders and the gripper.
    void CalcInsideRect(CRect& rect, BOOL horizontal) const;
    // The window's place with the size the bar wants.
    void UpdateVirtualRect();
    void OffsetVirtualRect(int dx, int dy);
    void SetVirtualRectSize(int cx, int cy);
    const CRect& GetVirtualRectClient() const { return m_rectVirtual; }
    // Moves the bar along its row by offset.
    BOOL MoveAlongRow(DWORD alignment, int offset);
    // Moves the bar across its row by delta (the row moved).
    void OffsetByAlignment(DWORD alignment, int delta);
    // The virtual rectangle in screen coordinates.
    void GetVirtualRect(CRect& rect) const;
    // Whether rect starts before this bar along its dock bar (screen or
    // dock-bar client coordinates).
    BOOL IsPointBeforeBar(CRect rect, BOOL screen) const;
    void StoreRecentDockedRect();
    // A bar restored from its state goes where the state says.
    void SetDockState(CRuzaDockLayout* manager);
    void SetDockBarRow(CRuzaDockRow* row) { m_pDockBarRow = row; }
    CPoint GetHotSpot() const { return m_ptClientHotSpot; }
    void SetDragStarted(BOOL started) { m_bDragStarted = started; }
    BOOL IsDragging() const { return m_bDragging != 0; }
    // Deletes the item (the remove option is on) or greys it.
    static void RemoveOrDisableMenuItem(CMenu* menu, UINT id);
    // Unavailable items of position menus are removed instead of greyed.
    static BOOL m_bRemoveUnavailableMenuItems;
    int GetMRUWidth() const { return m_nMRUWidth; }
    void SetMRUWidth(int width) { m_nMRUWidth = width; }
    UINT GetStoredControlId() const { return m_nID; }
    int GetPinState() const { return m_nPinState; }
    BOOL IsRecentFloating() const { return m_bRecentFloatingState; }
    const CRuzaRecentDockInfo& GetRecentDockInfo() const { return m_recentDockInfo; }
    CRuzaRecentDockInfo& RecentDockInfo() { return m_recentDockInfo; }
    // "RectRecentDocked" as read (a wrapper takes it over)
    const CRect& GetSavedDockedRect() const { return m_rectSavedDockedRect; }
    void SetSavedDockedRect(const CRect& rect) { m_rectSavedDockedRect = rect; }

    // A bar starts or ends a group of auto-hidden bars, and is the active
    // one of its group; all TRUE from construction.
    BOOL IsFirstInGroup() const { return m_bFirstInGroup; }
    BOOL IsLastInGroup() const { return m_bLastInGroup; }
    BOOL IsActiveInGroup() const { return m_bActiveInGroup; }
    void SetFirstInGroup(BOOL first) { m_bFirstInGroup = first; }
    void SetLastInGroup(BOOL last) { m_bLastInGroup = last; }
    void SetActiveInGroup(BOOL active) { m_bActiveInGroup = active; }

    // Painted on the composited (glass) frame.
    BOOL IsOnGlass() const { return m_bOnGlass; }
    void SetOnGlass(BOOL onGlass) { m_bOnGlass = onGlass; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnNcDestroy();
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The five items of the position menu, greyed (or removed) and
    // checked as the bar stands.
    void PreparePositionMenu(CMenu& menu, BOOL floatingFrame);
    // The tab window holding the bar lets its active tab go (Floating in
    // the position menu); FALSE when nothing was detached.
    BOOL DetachActiveTab();
    // A bar floated by mouse: its frame moves so that the grab point lies
    // under the cursor.
    void PlaceFrameUnderCursor(CRuzaFloatFrame* frame);
    // Ends a drag: capture released, drag mode off and (unless kept) the
    // mini frame left behind destroyed.
    void EndDrag(BOOL destroyLeftBehind);

    BOOL m_bBarFlag1;
    BOOL m_bBarFlag2;
    BOOL m_bBarFlag3;  // set by SetBarFlag
    int m_cxLeftBorder;
    int m_cxRightBorder;
    int m_cyTopBorder;
    int m_cyBottomBorder;
    BOOL m_bTransparentBorders;
    int m_nMRUWidth;
    CRect m_rectVirtual;  // parent client coordinates
    CRect m_rectDrag;
    BYTE m_bDragging;
    UINT m_nID;           // the id given at creation ("ID")
    CPoint m_ptClientHotSpot;
    BYTE m_bCancelNextButtonUp;
    BOOL m_bDragMode;
    CRuntimeClass* m_pMiniFrameRTC;  // the floating frame's class; NULL: docking's mini frame
    CRuzaDragFrameImpl m_dragFrameImpl;
    HWND m_hwndMiniFrameToBeClosed;
    BOOL m_bExclusiveRow;
    int m_nPinState;
    CSize m_sizeMin;
    CRuzaRecentDockInfo m_recentDockInfo;
    CRect m_rectSavedDockedRect;   // "RectRecentDocked" as read
    BOOL m_bRecentFloatingState;   // "IsFloating" as read
    BOOL m_bForwardedMouseDown;
    BOOL m_bDragStarted;  // a floating frame's caption was pressed
    BOOL m_bOnGlass;
    BOOL m_bFirstInGroup = TRUE;
    BOOL m_bLastInGroup = TRUE;
    BOOL m_bActiveInGroup = TRUE;
};
