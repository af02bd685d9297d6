// The bar that can be dragged between the frame's dock bars and floating
// mini frames: toolbars, menu bars, docking panes, tabbed bars, caption and
// outlook bars and the ribbon bar derive from it.
#pragma once

#include "ui/docking/RuzaRecentDockInfo.h"
#include "ui/toolbars/RuzaBaseControlBar.h"

class CRuzaDockBar;
class CRuzaDockManager;

class CRuzaControlBar : public CRuzaBaseControlBar {
    DECLARE_DYNCREATE(CRuzaControlBar)
public:
    CRuzaControlBar();
    ~CRuzaControlBar() override;

    // Overrides of the base bar.
    BOOL IsResizable() const override { return FALSE; }
    BOOL CanBeDocked(CRuzaDockBar* dockBar) const override;
    // The docking state under "RuzaControlBars" first (recent rectangles,
    // edge, row, floating flag, MRU width, pin state), then the base part.
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;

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
    virtual BOOL OnBeforeFloat(CRect& rect, int method) { return TRUE; }
    virtual BOOL Create(LPCTSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        DWORD controlBarStyle = RUZA_BAR_CAN_FLOAT, CCreateContext* context = NULL);
    using CRuzaBaseControlBar::CreateEx;
    using CWnd::Create;
    // The rectangle grown to the minimum size, minus the window size.
    virtual CSize CalcRectDelta(int left, int top, int right, int bottom) const;
    virtual void ToggleAutoHide() {}
    virtual void ConvertToTabbedDocument(BOOL activate = TRUE) {}
    virtual BOOL OnBeforeShowPositionMenu(CMenu* menu) { return TRUE; }
    virtual BOOL OnAfterShowPositionMenu(int command) { return TRUE; }
    // The string resource id; FALSE when no module holds it.
    virtual BOOL GetTooltipText(int id, CString& text);
    virtual void DrawDragRect(CRect rectNew, CRect rectOld) {}
    virtual void OnAfterDock(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) {}
    virtual void OnBeforeStretch(int& delta) {}
    virtual void OnAfterStretch(int delta) {}
    virtual void SetDragMode(BOOL drag) { m_bDragMode = drag; }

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
    int GetMRUWidth() const { return m_nMRUWidth; }
    UINT GetStoredControlId() const { return m_nID; }
    int GetPinState() const { return m_nPinState; }
    BOOL IsRecentFloating() const { return m_bRecentFloatingState; }
    const CRuzaRecentDockInfo& GetRecentDockInfo() const { return m_recentDockInfo; }
    CRuzaRecentDockInfo& RecentDockInfo() { return m_recentDockInfo; }

    // Painted on the composited (glass) frame.
    BOOL IsOnGlass() const { return m_bOnGlass; }
    void SetOnGlass(BOOL onGlass) { m_bOnGlass = onGlass; }

protected:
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
    CRuntimeClass* m_pMiniFrameRTC;
    HWND m_hwndMiniFrameToBeClosed;
    BOOL m_bExclusiveRow;
    int m_nPinState;
    CSize m_sizeMin;
    CRuzaRecentDockInfo m_recentDockInfo;
    CRect m_rectSavedDockedRect;   // "RectRecentDocked" as read
    BOOL m_bRecentFloatingState;   // "IsFloating" as read
    BOOL m_bForwardedMouseDown;
    BOOL m_bOnGlass;
};
