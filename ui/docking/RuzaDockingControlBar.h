// The resizable pane of the docking framework: a window with a caption
// that carries caption buttons (close, pin, window-position menu) and that
// can be docked, floated, tabbed with other panes or hidden automatically.
//
// The operations are spread over three sources: this header's own
// (caption, buttons, tooltips, scroll buttons, record) in
// RuzaDockingControlBar.cpp, auto-hide in RuzaDockingControlBarAutoHide.cpp
// and docking, tabbing and floating in RuzaDockingControlBarDock.cpp.
#pragma once

#include "core/collections.h"
#include "core/geometry.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaDockPlaces.h"

class CToolTipCtrl;
class CRuzaAutoHideButton;
class CRuzaAutoHideToolBar;
class CRuzaBarContainerManager;
class CRuzaBaseTabbedBar;
class CRuzaCaptionButton;
class CRuzaFrameSite;
class CRuzaDockingBarScrollButton;
class CRuzaSlider;

// Sent to the owner frame when a pane's close button is clicked (lParam:
// the pane); a non-zero answer means the owner handled it.
extern UINT RUZA_ON_PRESS_CLOSE_BUTTON;

// What VisitWith calls for each pane it walks.
class CRuzaDockingBarVisitor {
public:
    virtual ~CRuzaDockingBarVisitor() = default;
    virtual BOOL OnVisitBar(class CRuzaDockingControlBar* bar) = 0;
};

// The gesture base comes with the layer's window base.
class CRuzaDockingControlBar : public CRuzaControlBar, public CRuzaDockPane {
    DECLARE_SERIAL(CRuzaDockingControlBar)
public:
    // The pane a bar named by the toolbars is; NULL for NULL.
    static CRuzaDockingControlBar* Of(CRuzaControlBar* bar) {
        ASSERT(bar == NULL || bar->IsKindOf(RUNTIME_CLASS(CRuzaDockingControlBar)));
        return static_cast<CRuzaDockingControlBar*>(bar);
    }
    CRuzaControlBar* GetPaneBar() override { return this; }
    int GetPaneSplitShare() const override { return m_nSplitShare; }
    CRuzaBaseControlBar* GetPaneDefaultSlider() const override;

    // Hit codes of the caption buttons.
    static constexpr UINT kHitMenu = 8;
    static constexpr UINT kHitPin = 9;
    static constexpr UINT kHitClose = 19;
    // Timers.
    static constexpr UINT_PTR kTimerSlideIn = 1;
    static constexpr UINT_PTR kTimerSlideOut = 2;
    static constexpr UINT_PTR kTimerAutoHideCheck = 3;
    static constexpr UINT_PTR kTimerScrollRepeat = 6;
    // Posted to itself: redraw the whole window with its frame.
    static constexpr UINT kMsgRedrawFrame = WM_USER + 1001;
    // Scroll codes of ScrollClient: horizontal code in the low byte,
    // vertical in the high byte, 0xFF for none.
    static constexpr UINT kScrollNone = 0xFF;

    CRuzaDockingControlBar();
    // Deletes the scroll buttons (the caption buttons went with the window).
    ~CRuzaDockingControlBar() override;

    // ---------------------------------------------------------------- overrides
    // The base record, then the recent floating and docked rectangles and
    // the return-by-showing flag.
    void Serialize(CArchive& ar) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsVisible() const override;
    BOOL CanAcceptBar(const CRuzaBaseControlBar* bar) const override;
    BOOL CanBeAttached() const override { return TRUE; }
    BOOL IsResizable() const override { return TRUE; }
    // The caption height plus the look's extra when docked and not shown
    // as an MDI tab; 0 otherwise.
    int GetCaptionHeight() const override;
    BOOL IsInFloatingMultiMiniFrame() const override;
    BOOL CanAutoHide() const override;
    BOOL IsAutoHideMode() const override { return m_bAutoHideMode; }
    // The caption height from the caption font (0 without a caption); the
    // frame is recomputed unless the main frame is closing.
    void EnableGripper(BOOL enable) override;
    BOOL DockToFrameWindow(DWORD alignment, LPCRECT rect, DWORD flags, CRuzaBaseControlBar* target, int index,
                           BOOL outer) override;
    void OnBeforeChangeParent(CWnd* newParent, BOOL delay = FALSE) override;
    void OnAfterChangeParent(CWnd* oldParent) override;
    void ShowControlBar(BOOL show, BOOL delay, BOOL activate) override;
    BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1) override;
    void UndockControlBar(BOOL delay = FALSE) override;
    // Follows the focus: the caption is active while the focus is inside.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    // The window's current size.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DrawCaption(CDC* pDC) override;
    CRuzaBaseControlBar* ProcessDragMove(int* status) override;
    int CheckDockStateChange(int sensitivity, CRuzaBaseControlBar** target) override;
    BOOL OnBeforeFloat(CRect& rect, int method) override;
    void ToggleAutoHide() override;
    // Asks the owner frame (RUZA_ON_PRESS_CLOSE_BUTTON), else hides the
    // pane (leaving auto-hide first) and lays the docking area out.
    void OnPressCloseButton() override;
    // Through the MDI frame (not while auto-hidden); a tab goes through
    // its tabbed bar, which converts the active tab (made this one first)
    // or, with activeOnly FALSE, every visible tab.
    void ConvertToTabbedDocument(BOOL activeOnly = TRUE) override;
    void DrawDragRect(CRect rectNew, CRect rectOld) override;
    void OnAfterDock(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) override;
    BOOL DockControlBarToDockBar(CRuzaBaseControlBar* target, LPCRECT rect, int method) override;
    void EnterDragMode(BOOL changeHotPoint) override;
    void StoreRecentDockInfo() override;

    // ---------------------------------------------------------------- the pane's own slots, in order
    /* 1 */ virtual BOOL Create(LPCTSTR caption, CWnd* parent, CSize defaultSize, BOOL hasCaption, UINT id,
                                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                DWORD tabbedStyle = 0x20, DWORD barStyle = 0x0F);
    /* 2 */ virtual BOOL CreateWithRect(LPCTSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption, UINT id,
                                        DWORD style = WS_CHILD | WS_VISIBLE | CBRS_LEFT, DWORD tabbedStyle = 0x20,
                                        DWORD barStyle = 0x0F, CCreateContext* context = NULL);
    // The style's 0x40 floats the pane in a multi mini frame; tabbedStyle
    // 0x40 or 0x20 picks the tabbed bar class; WS_CAPTION or hasCaption
    // gives a caption.
    /* 3 */ virtual BOOL CreateEx(DWORD exStyle, LPCTSTR caption, CWnd* parent, const RECT& rect, BOOL hasCaption,
                                  UINT id, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_LEFT, DWORD tabbedStyle = 0x20,
                                  DWORD barStyle = 0x0F, CCreateContext* context = NULL);
    using CRuzaControlBar::Create;
    using CRuzaControlBar::CreateEx;
    // The upper and lower tab areas (both empty here).
    /* 4 */ virtual void GetTabArea(CRect& rectTop, CRect& rectBottom) const;
    /* 5 */ virtual BOOL IsTabLocationBottom() const { return TRUE; }
    // Hit code at a screen point: a caption or scroll button's code,
    // HTNOWHERE outside, HTCLIENT in the client area, HTCAPTION on a docked
    // pane's caption strip with detectCaption (else HTCLIENT); -2 where the
    // default hit test decides.
    /* 6 */ virtual int HitTest(CPoint point, BOOL detectCaption = FALSE);
    /* 7 */ virtual BOOL VisitWith(CRuzaDockingBarVisitor& visitor) { return visitor.OnVisitBar(this); }
    /* 8 */ virtual BOOL IsAccessibilityCompatible() const { return TRUE; }
    /* 9 */ virtual BOOL IsAutoHideAllEnabled() const { return m_bEnableAutoHideAll; }
    /* 10 */ virtual void Slide(BOOL slideOut, BOOL useTimer = TRUE);
    /* 11 */ virtual int GetDockingStatus(CPoint point, int sensitivity);
    /* 12 */ virtual CRuzaDockingControlBar* AttachToTabWnd(CRuzaDockingControlBar* target, int method,
                                                            BOOL setActive = TRUE,
                                                            CRuzaDockingControlBar** tabbedBar = NULL);
    /* 13 */ virtual CRuzaBaseTabbedBar* CreateTabbedControlBar();
    /* 14 */ virtual BOOL DockToWindow(CRuzaDockingControlBar* target, DWORD alignment, LPCRECT rect = NULL);
    /* 15 */ virtual BOOL DockContainer(CRuzaBarContainerManager& manager, DWORD alignment, int method);
    /* 16 */ virtual void OnAfterDockFromMiniFrame() { OnAfterDock(this, NULL, 0); }
    /* 17 */ virtual BOOL UnSetAutoHideMode(CRuzaDockingControlBar* firstInGroup);
    /* 18 */ virtual BOOL DockToRecentPos() { return DockControlBarToDockBar(NULL, NULL, RUZA_DM_RECENT_SHOW); }
    using CRuzaControlBar::DockToRecentPos;
    /* 19 */ virtual CRuzaAutoHideToolBar* SetAutoHideMode(BOOL mode, DWORD alignment,
                                                           CRuzaAutoHideToolBar* toolbar = NULL,
                                                           BOOL useTimer = TRUE);
    /* 20 */ virtual BOOL GetAutoHideVisibleOption() const;
    /* 21 */ virtual BOOL IsNotSlidingIn() const { return !(m_bIsSliding && m_bSlidingIn); }
    /* 22 */ virtual int GetSlideMode() const { return m_nSlideMode; }
    /* 23 */ virtual void CopyDockingState(CRuzaDockingControlBar* source);
    /* 24 */ virtual void OnCaptionActivated() {}
    /* 25 */ virtual void DetachFromTabbedBar();
    // A click on a caption button other than close, pin and menu. (Other
    // code calls this OnPressCaptionButton.)
    /* 26 */ virtual void OnPressOtherCaptionButton(UINT hit) {}
    /* 27 */ virtual void DrawBackground(CDC* pDC, CRect rect);
    /* 28 */ virtual void DrawCaptionBar(CDC* pDC, CRect rectCaption);
    /* 29 */ virtual BOOL UpdateFromSlider(CRuzaSlider* slider);
    /* 30 */ virtual void AdjustScrollRange() {}
    /* 31 */ virtual BOOL CanScrollHorz(BOOL towardLeft) const { return FALSE; }
    /* 32 */ virtual BOOL CanScrollVert(BOOL towardTop) const { return FALSE; }
    /* 33 */ virtual void ScrollClient(UINT code) {}
    /* 34 */ virtual CSize GetScrollPosition() const { return CSize(0, 0); }
    /* 35 */ virtual void OnTrackCaptionButtons(CPoint screen);
    /* 36 */ virtual void StopCaptionButtonsTracking();
    // Close, pin and window-position menu, right-aligned.
    /* 37 */ virtual void SetCaptionButtons();
    /* 38 */ virtual BOOL CheckAutoHideCondition();
    /* 39 */ virtual BOOL CheckStopSlideCondition(BOOL slideOut);
    /* 40 */ virtual void OnSlide(BOOL slideOut);

    // ---------------------------------------------------------------- non-virtual
    // A caption button by hit code, then a scroll button; NULL when none.
    CRuzaCaptionButton* FindCaptionButton(UINT hit) const;
    void EnableCaptionButton(UINT hit, BOOL enable);
    // The caption or scroll button under the screen point; NULL when none.
    CRuzaCaptionButton* FindButtonByPoint(CPoint screen) const;
    // Repaints only that button's part of the non-client area.
    void RedrawButton(const CRuzaCaptionButton* button);
    void RemoveCaptionButtons();
    void RepositionScrollButtons();
    // The larger side of the menu glyph plus 2.
    static int GetScrollButtonSize();
    // The tool rectangles follow the caption buttons.
    void UpdateTooltips();
    HWND GetDefaultSlider() const { return m_hDefaultSlider; }
    void SetDefaultSlider(HWND slider) { m_hDefaultSlider = slider; }
    // A pane restored hidden as an MDI tabbed document.
    void SetMDITabbed(BOOL tabbed) { m_bIsMDITabbed = tabbed; }
    void SetAutoHideParents(CRuzaAutoHideToolBar* toolbar, CRuzaAutoHideButton* button) {
        m_pAutoHideBar = toolbar;
        m_pAutoHideButton = button;
    }
    void SetAutoHideHold(BOOL hold) { m_bHoldShown = hold; }
    // ---- auto-hide (RuzaDockingControlBarAutoHide.cpp)
    // The pin with Ctrl: an auto-hidden pane brings back every group of its
    // auto-hide dock bar; a docked one pins every visible pane of its group
    // that allows it.
    void ToggleAutoHideAll();
    BOOL IsHoldShown() const { return m_bHoldShown; }
    BOOL IsSliding() const { return m_bIsSliding; }
    int GetSlideStep() const { return m_nSlideStep; }
    // ---- end auto-hide
    BOOL ReplaceControlBar(CRuzaDockingControlBar* other, int method, BOOL registerWithFrame = FALSE);

    // ---------------------------------------------------------------- queries
    BOOL IsActive() const { return m_bActive; }
    // Sets the caption-active flag as the focus would (the look's tests and
    // a tabbed bar's tab window).
    void SetCaptionActive(BOOL active) { m_bActive = active; }
    BOOL HasCaption() const { return m_bHasGripper; }
    int GetStoredCaptionHeight() const { return m_nCaptionHeight; }
    // The caption height without the look's extra, as EnableGripper sets it.
    void SetCaptionHeight(int height) { m_nCaptionHeight = height; }
    int GetSplitShare() const { return m_nSplitShare; }
    void SetSplitShare(int share) { m_nSplitShare = share; }
    const CRect& GetRestoredRect() const { return m_rectRestored; }
    void SetRestoredRect(const CRect& rect) { m_rectRestored = rect; }
    CRuntimeClass* GetTabbedControlBarRTC() const { return m_pTabbedControlBarRTC; }
    void SetTabbedControlBarRTC(CRuntimeClass* rtc) { m_pTabbedControlBarRTC = rtc; }
    CRuzaAutoHideToolBar* GetAutoHideToolBar() const { return m_pAutoHideBar; }
    // Pinning needs one of the four edges with an auto-hide dock bar of the
    // dock site: anything else would never stop sliding or leave no button.
    BOOL CanPinTo(DWORD alignment) const;
    CRuzaAutoHideButton* GetAutoHideButton() const { return m_pAutoHideButton; }
    BOOL IsDragArmed() const { return m_bPrepareToFloat != 0; }
    UINT GetHotButton() const { return m_nHotHit; }
    UINT GetPressedButton() const { return m_nHit; }
    BOOL ButtonsHoldCapture() const { return m_bCaptionButtonsCaptured; }
    int GetCaptionButtonCount() const { return (int)m_arrButtons.GetSize(); }
    CRuzaCaptionButton* GetCaptionButton(int index) const { return m_arrButtons[index]; }
    // Appends a caption button; the bar owns it from now on (a pane's own
    // buttons after the bar's, from its SetCaptionButtons).
    void AddCaptionButton(CRuzaCaptionButton* button) { m_arrButtons.Add(button); }
    CRuzaDockingBarScrollButton* GetScrollButton(int index) const { return m_arrScrollButtons[index]; }
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    // The return-by-showing flag the record loaded.
    BOOL IsRecentShowOnly() const { return m_bRecentShowOnly; }

    // The dock manager's window-position menu button on pane captions: off
    // from the start and whenever a visual manager is created.
    static BOOL m_bCaptionAreaOption;
    // When set, the pin and close buttons are hidden where they cannot act
    // (else they stay visible); TRUE.
    static BOOL m_bHideDisabledButtons;
    // A slide jumps in one step; never set here.
    static BOOL m_bDisableAnimation;
    static constexpr UINT kAutoHideCheckInterval = 700;
    static constexpr UINT kSlideStepInterval = 1;
    static constexpr int kSlideSteps = 12;
    static constexpr UINT kButtonRepeatInterval = 50;
    static constexpr int kCaptionSpacing = 2;
    static constexpr int kCaptionButtonMargin = 2;

    // The default slider of a pane docked at a frame edge
    // A default slider for the alignment, 4 x 4 at first, of sliderClass
    // when given (else the class below); NULL when it cannot be made.
    static CRuzaSlider* CreateDefaultSlider(DWORD alignment, CWnd* parent, CRuntimeClass* sliderClass = NULL);
    static CRuntimeClass* m_pDefaultSliderRTC;

    // Docking method 3: back to the recent position while a layout loads.
    static constexpr int RUZA_DM_RECENT_SHOW = 3;

protected:
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnNcPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnClose();
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnNcMouseMove(UINT hit, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    // ---- docking operations: the immediate-mode drag of a docked pane
    // A mouse move while the pane is pressed for a drag in immediate mode:
    // abandons a drag whose capture or button went, follows the mouse and
    // floats the pane once the cursor left the drag rectangle. FALSE when
    // the move is none of its business.
    BOOL MoveImmediateDrag();
    // The MDI frame that takes the pane as a tabbed document: the dock
    // site when it is one and the pane is not auto-hidden; else NULL.
    CRuzaFrameSite* TabbedDocumentFrame() const;
    // ---- end of the docking operations' block
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnNeedTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
    afx_msg LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRedrawFrame(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // ---- auto-hide (RuzaDockingControlBarAutoHide.cpp)
    // Timers 1 and 2 (slide steps) and 3 (the check); FALSE for others.
    BOOL OnAutoHideTimer(UINT_PTR id);
    // ShowControlBar of an auto-hidden pane.
    void ShowAutoHidden(BOOL show, BOOL delay, BOOL activate);
    // A pane destroyed while auto-hidden takes its button and slider away.
    void LeaveAutoHideOnDestroy();
    void StopAutoHideTimers();
    // Leaves the auto-hide mode: timers stopped, the toolbar, button and
    // slider let go. Whether the pane was the active one of its group.
    BOOL DetachAutoHide();
    // ---- end auto-hide

    // The steps of the caption-button click and the non-client layout.
    void RunCaptionButtonCommand(UINT hit);
    void LayoutCaptionButtons(const CRect& window, int captionHeight);
    void SubtractScrollButtons(CRect& client) const;
    // (Re)creates the tooltip control with one tool per caption button.
    void CreateToolTips();
    // The frame asked before closing: the active top-level frame, else
    // the window's top-level frame.
    BOOL AllowCloseByFrame();
    // Repaints the frame and reports whether the scroll state changed.
    BOOL ScrollAndCompare(UINT code, BOOL vertical);

private:
    BYTE m_bPrepareToFloat;          // drag armed
    BYTE m_bReadyToFloat;            // the cursor was inside since the press
    int m_nCaptionHeight;            // without the look's extra
    BOOL m_bHasGripper;              // created with a caption
    int m_nCaptionVertOffset;        // 0 here
    BOOL m_bActive;                  // the focus is inside the bar
    int m_nReserved1;
    CRect m_rectRedraw;              // when not empty, non-client paint clip
    int m_nSplitShare;               // percent of a container slot
    BOOL m_bEnableAutoHideAll;
    BOOL m_bAutoHideMode;
    UINT_PTR m_nAutoHideConditionTimerID;
    UINT_PTR m_nSlideTimer;
    int m_nSlideStepCount;
    int m_nSlideStep;
    CRect m_rectRestored;
    BOOL m_bIsSliding;
    BOOL m_bHoldShown;
    BOOL m_bSlidingIn;
    int m_nSlideMode;
    CRuzaAutoHideButton* m_pAutoHideButton;
    CRuzaAutoHideToolBar* m_pAutoHideBar;
    CArray<CRuzaCaptionButton*, CRuzaCaptionButton*> m_arrButtons;
    CRuzaDockingBarScrollButton* m_arrScrollButtons[4];
    CRuntimeClass* m_pTabbedControlBarRTC;
    HWND m_hDefaultSlider;
    int m_nReserved2;
    UINT m_nHotHit;
    UINT m_nHit;
    BOOL m_bCaptionButtonsCaptured;
    CToolTipCtrl* m_pToolTip;
    // Our own: the record's return-by-showing flag.
    BOOL m_bRecentShowOnly;
    // Our own: a slide ends after this many steps whatever its test says.
    int m_nSlideMaxSteps = 1;
};
