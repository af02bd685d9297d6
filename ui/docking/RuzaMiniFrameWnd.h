// The floating frame that holds one bar (or, as a multi mini frame,
// several): a small pop-up window owned by a frame window that draws its
// own border and caption with caption buttons, is dragged by its caption
// and docks its bar again, rolls up to its caption, can be maximized, casts
// a shadow and keeps its place in the docking layout's archive. Every mini
// frame with a window is in one global list; every bar floating in one is
// in the floating-bar map.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "afx/wnd.h"
#include "ui/toolbars/RuzaDockPlaces.h"
#include "ui/toolbars/RuzaDragFrameImpl.h"

class CFrameWnd;
class CToolTipCtrl;
class CRuzaBaseControlBar;
class CRuzaCaptionButton;
class CRuzaControlBar;
class CRuzaDockingControlBar;
class CRuzaDockManager;
class CRuzaPopupMenu;
class CRuzaShadowManager;

class CRuzaMiniFrameWnd : public CWnd, public CRuzaFloatFrame {
    DECLARE_SERIAL(CRuzaMiniFrameWnd)
public:
    // Caption-button flags of SetCaptionButtons.
    static constexpr DWORD kButtonPin = 0x01;
    static constexpr DWORD kButtonClose = 0x02;
    static constexpr DWORD kButtonPin2 = 0x04;
    static constexpr DWORD kButtonMaximize = 0x08;
    static constexpr DWORD kButtonMenu = 0x10;
    // The caption buttons' hit codes.
    static constexpr UINT kHitPin2 = 8;
    static constexpr UINT kHitPin = 9;
    static constexpr UINT kHitClose = 20;
    static constexpr UINT kHitMenu = 25;
    static constexpr UINT kHitMaximize = 26;
    static constexpr UINT kHitRestore = 27;
    // Timers: the dock check while a drag rests, and roll-up.
    static constexpr UINT_PTR kTimerDockCheck = 4;
    static constexpr UINT_PTR kTimerRollUp = 5;
    static constexpr UINT kRollUpInterval = 250;

    CRuzaMiniFrameWnd();
    // Deletes the caption buttons and a shadow left over.
    ~CRuzaMiniFrameWnd() override;

    // The mini frame a bar's floating frame is; NULL for NULL.
    static CRuzaMiniFrameWnd* Of(CRuzaFloatFrame* frame) {
        ASSERT(frame == NULL || dynamic_cast<CRuzaMiniFrameWnd*>(frame) != NULL);
        return static_cast<CRuzaMiniFrameWnd*>(frame);
    }
    CWnd* GetFloatWnd() override { return this; }
    void DockFrameToRecentPos() override { DockToRecentPos(); }
    BOOL StartFrameTearOff(CRuzaPopupMenu* menu) override { return StartTearOff(menu); }
    void ShowCustomizeButton(BOOL customize) override;
    void ReleaseMenuButton() override;
    void FitToContent() override;
    HWND GetFloatOwnerHwnd() const override { return m_hWndOwner; }
    int GetFrameBarCount() const override { return GetControlBarCount(); }
    void AdjustFloatLayout() override { AdjustLayout(); }
    void PostCheckEmpty() override;
    BOOL IsGroupFrame() const override;
    BOOL InsertGroupBar(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after) override;
    BOOL RemoveFrameBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty, BOOL hideWhenEmpty) override {
        return RemoveControlBar(bar, destroyWhenEmpty, hideWhenEmpty);
    }
    BOOL IsFramePinned() const override { return m_bPinned; }
    void SetFramePinned(BOOL pinned) override { m_bPinned = pinned; }
    int GetFrameCaptionHeight() const override { return GetCaptionHeight(); }
    void SetFrameDragPoint(CPoint point) override { m_dragFrameImplPoint = point; }
    BOOL CanCloseFrame() const override { return CanClose(); }
    void CloseFrame() override { CloseMiniFrame(); }

    // ---------------------------------------------------------------- slots, in order
    virtual BOOL CanBeAttachedTo(CRuzaBaseControlBar* target) const;
    virtual BOOL CheckRollUpCondition();
    virtual BOOL IsCursorInsideOrRolledDown();
    virtual int GetCaptionHeight() const { return m_nCaptionHeight; }
    // The hosted bar may be attached to another bar as a tab.
    virtual BOOL CanBeTabbed() const;
    // Hosts the bar: the frame takes its title and icons, joins the map of
    // floating bars and gets the caption buttons the bar asks for.
    virtual void AddControlBar(CRuzaBaseControlBar* bar);
    // Lets the bar go. An emptied frame is destroyed now (destroyWhenEmpty)
    // or, on RUZAMSG_CHECKEMPTYMINIFRAME, hidden (hideWhenEmpty) or
    // destroyed.
    virtual BOOL RemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty = FALSE,
                                  BOOL hideWhenEmpty = FALSE);
    virtual void ReplaceControlBar(CRuzaBaseControlBar* oldBar, CRuzaBaseControlBar* newBar);
    // Docks the hosted bar where the drag left it; docked tells whether
    // anything docked.
    virtual CRuzaDockingControlBar* DockControlBarByAlignment(BOOL* docked);
    virtual void CheckGripperVisibility() {}
    // Rebuilds the caption buttons from the flags (see the kButton bits).
    virtual void SetCaptionButtons(DWORD buttons);
    // Docks the bar to target (NULL: the frame edge) in the docking state
    // while dragged. TRUE: the frame keeps floating.
    virtual BOOL DockFrame(int state, CWnd* target, int dockMethod);
    virtual void MoveFrameBy(CRuzaBaseControlBar* bar, int dx, int dy);
    // Docks the hosted bar back where it was docked last.
    virtual void DockToRecentPos();
    virtual BOOL CanDock();
    virtual int GetControlBarCount() const;
    virtual int GetVisibleBarCount() const;
    // The bar the frame holds.
    virtual CRuzaBaseControlBar* GetControlBar() const { return m_pHostedBar; }
    // The first visible bar the frame holds.
    virtual CRuzaBaseControlBar* GetFirstVisibleBar() const;
    virtual int GetDockingMode() const;
    // The frame's client area takes the hosted bar's size.
    virtual void SizeToContent();
    virtual void GetCaptionText(CString& text) const;
    // 3 pixels on each side around a toolbar, 4 around other bars.
    virtual void GetBorderSize(CRect& rect) const;
    virtual void GetCaptionButtonsRect(CRuzaBaseControlBar* dragged, CPoint point, CRect& rect, BOOL& onCaption,
                                       CRuzaBaseControlBar* target);
    virtual CRuzaBaseControlBar* ControlBarFromPoint(CPoint point, int sensitivity, BOOL checkVisible);
    // The caption in window coordinates, inside the border (none while
    // maximized).
    virtual void GetCaptionRect(CRect& rect) const;
    // The hosted bar fills the client area.
    virtual void AdjustLayout();
    // The hosted bar lays itself out, then the frame fits it.
    virtual void RecalcLayout();
    virtual BOOL SaveState(LPCTSTR profile = NULL, UINT id = (UINT)-1);
    virtual BOOL LoadState(LPCTSTR profile = NULL, UINT id = (UINT)-1);
    // Applies a loaded record once all bars exist; a stale one destroys
    // the frame.
    virtual BOOL SetDockState(CRuzaDockManager* manager);
    virtual void StoreRecentDockSiteInfo(CRuzaBaseControlBar* bar) {}
    virtual void StoreRecentTabRelatedInfo(CRuzaDockingControlBar* bar, CRuzaDockingControlBar* tabbedBar) {}
    virtual void OnShowControlBar(CRuzaDockingControlBar* bar, BOOL show) {}
    // Hit code at a screen point (the caption buttons, the caption, the
    // sizing edges).
    virtual int HitTest(CPoint point, BOOL detectCaption);
    virtual void OnBarRecalcLayout();
    virtual void IsRollDown();
    virtual void IsRollUp();
    virtual void UpdateBarFrames() {}
    virtual void ConvertToTabbedDocument();
    // A popup window owned by parent (the dock site frame).
    virtual BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        CCreateContext* context = NULL);
    // Checks the parent first: with one, it must be a frame that has a dock
    // manager; FALSE leaves no window behind.
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                          CCreateContext* context = NULL);
    using CWnd::Create;
    using CWnd::CreateEx;
    virtual void SetDragMode(BOOL on);
    // Captures the mouse and drags the frame with it.
    virtual void EnterDragMode(HWND companion = NULL);
    virtual void OnDrawBorder(CDC* pDC);
    virtual void DrawCaptionButtons(CDC* pDC);
    virtual void StoreRecentRect();
    // The owner frame may veto closing; TRUE without one.
    virtual BOOL CanClose() const;
    // Hides the frame, then its bar.
    virtual void CloseMiniFrame();
    virtual void OnPressButton(UINT hit);
    virtual CRuzaDockingControlBar* DockToTarget(BOOL* docked);
    virtual void AddButton(UINT hit);
    virtual void OnTrackCaptionButtons(CPoint screen);
    virtual void StopCaptionButtonsTracking();
    virtual void OnGetMinMaxInfo(const CSize& minSize, MINMAXINFO* info);
    virtual void OnMovingFrame();
    // The caption height from the caption font and the look's button
    // extra; the minimum size follows it.
    virtual void CalcCaptionHeight();

    // ---------------------------------------------------------------- overrides
    void Serialize(CArchive& ar) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // ---------------------------------------------------------------- non-virtual
    BOOL IsInDragMode() const { return m_bCaptured; }
    BOOL IsMaximized() const { return FindButton(kHitRestore) != NULL; }
    BOOL IsRolledUp() const { return m_bRolledUp; }
    BOOL IsActive() const { return m_bActive; }
    DWORD GetCaptionButtonFlags() const { return m_dwCaptionButtons; }
    // The stored button set, for a frame kind that adds buttons of its own.
    void SetCaptionButtonFlags(DWORD flags) { m_dwCaptionButtons = flags; }
    const CRect& GetRestoreRect() const { return m_rectRestore; }
    // The window's rectangle on the screen, read again only once the window
    // was placed since: a drag's move asks for it more than once.
    void GetPlacedRect(CRect& rect) {
        if (m_hwndPlaced == NULL || m_hwndPlaced != m_hWnd)
            ReadPlacedRect();
        rect = m_rectPlaced;
    }
    // Asks the dock manager again after delay ms (0 stops asking).
    void SetDockCheckTimer(UINT delay) {
        // Every move of a drag stops a timer that mostly does not run.
        if (m_nDockTimerID != 0 || delay != 0)
            RestartDockCheckTimer(delay);
    }
    void KillDockCheckTimer() { SetDockCheckTimer(0); }
    BOOL IsDockCheckTimerRunning() const { return m_nDockTimerID != 0; }
    CRuzaCaptionButton* FindButton(UINT hit) const;
    CRuzaCaptionButton* FindButtonByPoint(CPoint screen) const;
    const CObList& GetCaptionButtons() const { return m_lstCaptionButtons; }
    UINT GetHotButton() const { return m_nHotHit; }
    UINT GetPressedButton() const { return m_nHit; }
    void ArrangeCaptionButtons();
    void RedrawCaptionButton(CRuzaCaptionButton* button);
    int GetCaptionButtonsTotalWidth() const;
    static CSize GetButtonSize();
    // Maximize to the work area and back.
    void Maximize();
    void Restore();
    void EnableRollUp();
    void DisableRollUp();
    // The tooltip tools follow the buttons.
    void UpdateTooltips(BOOL force);
    void UpdateTooltipRects();
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    // Drop shadow when the look wants one.
    BOOL CreateShadow(BOOL reposition);
    void UpdateShadowColor();
    CRuzaShadowManager* GetShadow() const { return m_pShadow; }
    // Moves the frame of the bar torn off the menu with the mouse, the
    // cursor in the middle of its caption, until the button is released
    // (TRUE: the menu closes, the frame's top-level frame takes the focus).
    // Escape or the right button cancel (FALSE: the menu shows again, the
    // bar is destroyed); FALSE too when nothing could be dragged.
    BOOL StartTearOff(CRuzaPopupMenu* menu);
    // Moves the tracker to the cursor at once.
    void MoveDragFrame();
    // The loaded record's bar id.
    UINT GetLoadedBarId() const { return m_nRestoredEmbeddedBarID; }
    int GetMode() const { return m_nMode; }

    // The map of floating bars, by control id.
    static BOOL UpdateBarMap(CRuzaBaseControlBar* bar, BOOL add);
    static CRuzaBaseControlBar* FindFloatingBarByID(UINT id);
    static void GetFloatingBars(CObList& bars, CRuntimeClass* barClass = NULL, BOOL expandTabbed = FALSE);
    // Redraws (frame, erase, children, at once) every mini frame.
    static void RedrawAll();
    static const CList<HWND, HWND>& GetFrameList() { return m_lstFrames; }
    // The frame a floating frame read from a layout record is
    // made for (its owner and dock manager); set by the dock manager before
    // each record.
    static inline CWnd* m_pParentWndForSerialize = NULL;

    // Fields other classes set while a bar floats; the bar's own pointer
    // is kept (a bar leaving its frame tells it so).
    CPoint m_dragFrameImplPoint;  // where the drag last saw the cursor (screen)
    BOOL m_bPinned;               // the pin (roll-up) state
    BOOL m_bDragStartedFromBar;   // the hosted bar handed its drag over
    CRect m_rectRecentFloatingRect;
    CRuzaDockManager* m_pDockManager;  // NULL: the owner frame's
    HWND m_hWndOwner;                   // the frame passed as parent
    // The docking state while dragged: 0 none, 1 dock by alignment next to
    // the target, 2 attach to it as a tab; the look's border reads it.
    int m_nMode;
    CRuzaBaseControlBar* m_pHostedBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnNcMouseMove(UINT hit, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT edge, LPRECT rect);
    afx_msg void OnMoving(UINT edge, LPRECT rect);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg void OnSysColorChange();
    afx_msg int OnMouseActivate(CWnd* topParent, UINT hit, UINT message);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg LRESULT OnExitSizeMove(WPARAM, LPARAM);
    afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg LRESULT OnCheckEmptyMiniFrame(WPARAM, LPARAM);
    afx_msg LRESULT OnChangeVisualManager(WPARAM, LPARAM);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM);
    afx_msg BOOL OnNeedTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
    // A frame owns itself: its object goes with its window.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()

    // Tells the dock manager that the frame moves; TRUE: keep floating.
    BOOL NotifyMoveToFrame();
    // Ends the drag: capture released, drag mode off. Always: no path
    // leaves drag mode or the capture behind.
    void LeaveDragMode();
    // A drag by the caption starts: drag mode, the recent rect kept, the
    // bar told.
    void BeginCaptionDrag();
    // The steps of a drag's mouse move and of a cancel.
    void DragMoveTo(CPoint cursor);
    void MoveImmediate(CPoint cursor);
    void RestartDockCheckTimer(UINT delay);
    // The drag frame tracker (the dock manager and tests read it)
public:
    CRuzaDragFrameImpl& GetDragFrameImpl() { return m_dragFrameImpl; }
    // The frame the mini frame was made for.
    HWND GetOwnerHwnd() const { return m_hWndOwner; }
protected:
    // a smart drag's move (FALSE: smart docking not started)
    BOOL MoveSmart(CPoint cursor);
    // The bar the frame's bar `own` would become a tab of, and the docking
    // bar under the cursor that the central group stands on.
    CRuzaDockingControlBar* FindSmartTabTarget(CPoint cursor, CRuzaDockingControlBar* own,
                                               CRuzaDockingControlBar*& underCursor);
    void CancelDrag(BOOL escape);
    void RemoveAllCaptionButtons();
    // The dock manager of the frame: the one set, else the owner's.
    CRuzaDockManager* GetDockManagerOfFrame() const;
    // The top-level frame asked before closing and given the focus: the
    // active in-place frame, else the window's top-level frame.
    CWnd* GetTopFrameForCalls() const;
    BOOL IsToolbarFrame() const;

    int m_nCaptionHeight;
    CSize m_sizeMinSize;  // caption height + 15 both ways
    BOOL m_bIsToolbar;    // the frame holds (or will hold) a toolbar
    BOOL m_bCaptured;     // drag mode: the frame holds the capture
    BOOL m_bHideWhenEmpty;
    HWND m_hwndDragCompanion;

private:
    BYTE m_bSkipNextMove;        // the frame put the cursor itself
    BOOL m_bActive;              // drives caption and shadow colours
    CObList m_lstCaptionButtons;
    DWORD m_dwCaptionButtons;
    CToolTipCtrl* m_pToolTip;
    CRuzaDockingControlBar* m_pDockingTarget;
    BOOL m_bMovedSinceCapture;
    CPoint m_ptLastCursor;
    UINT m_nHit;                 // pressed button
    UINT m_nHotHit;              // hot button
    CRect m_rectCaptionClip;     // when not empty, non-client paint clip
    CRect m_rectRestore;         // window before maximizing
    UINT_PTR m_nDockTimerID;
    UINT_PTR m_nRollTimerID;
    BOOL m_bRolledUp;
    int m_nHeightBeforeRollUp;
    CRuzaDragFrameImpl m_dragFrameImpl;
    HWND m_hPreviousFocus;
    UINT m_nRestoredEmbeddedBarID;
    CRuzaShadowManager* m_pShadow;
    // The rectangle GetPlacedRect read, or the last placement the window
    // heard of (WM_WINDOWPOSCHANGED) left, and the window it holds for.
    void ReadPlacedRect();
    CRect m_rectPlaced;
    HWND m_hwndPlaced = NULL;

    static CList<HWND, HWND> m_lstFrames;
    static CMap<UINT, UINT, HWND, HWND> m_mapFloatingBars;
};
extern UINT RUZAMSG_CHECKEMPTYMINIFRAME;
