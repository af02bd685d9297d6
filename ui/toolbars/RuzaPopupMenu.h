// The window of every drop-down and context menu of the layer: a borderless
// mini frame around one popup menu bar. It places itself beside the button
// or point that opened it, draws its frame, shadow, logo, tear-off bar,
// scroll buttons and resize gripper, plays the opening animation, and keeps
// the chain of open menus (each sub-menu reaches its parent popup through
// its parent button) that closes together.
#pragma once

#include "afx/docview.h"
#include "controls/tooltip.h"
#include "core/archive.h"
#include "ui/foundation/RuzaScrollBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuOpener.h"

#include <functional>

class CRuzaBaseRibbonElement;
class CRuzaShadowWnd;
class CRuzaToolBar;
class CRuzaToolbarMenuButton;

class CRuzaPopupMenu : public CMiniFrameWnd {
    DECLARE_SERIAL(CRuzaPopupMenu)
    friend class CRuzaDisableMenuAnimation;

public:
    CRuzaPopupMenu();
    // A captioned menu edited by the customization dialog's menu page.
    CRuzaPopupMenu(CObject* ownerObject, LPCTSTR title);
    ~CRuzaPopupMenu() override;

    enum class DropDirection { None = 0, Bottom = 1, Top = 2, Right = 3, Left = 4 };
    // The process-wide animation type; SYSTEM_DEFAULT follows the system's
    // menu animation and fade settings.
    enum ANIMATION_TYPE { NO_ANIMATION = 0, UNFOLD = 1, SLIDE = 2, FADE = 3, SYSTEM_DEFAULT_ANIMATION = 999 };
    // What a point of the menu hits (HitTestArea).
    enum MENUAREA_TYPE { MENU = 0, SHADOW_RIGHT = 1, SHADOW_BOTTOM = 2, LOGO = 3, OUTSIDE = 4, TEAROFF_CAPTION = 5 };

    // ------------------------------------------------------------ new virtual operations, in slot order
    virtual CRuzaPopupMenuBar* GetMenuBar() { return &m_wndMenuBar; }
    // The bar is executing a chosen command: deactivation does not close.
    // The menu bar's sending-command flag (FALSE without a bar).
    virtual BOOL IsSendingCommand() const;
    virtual BOOL IsIdle() const { return m_bAnimationIsDone && m_iScrollMode == 0; }
    // The rectangle (in the returned window's client coordinates) of what
    // opened the menu: the parent button or the parent ribbon element.
    virtual CWnd* GetParentArea(CRect& rectParentBtn);
    virtual BOOL IsAlwaysClose() const { return FALSE; }
    virtual BOOL DefaultMouseClickOnClose() const { return TRUE; }
    // In customize mode: writes the items back into the parent button and
    // on up the chain.
    virtual void SaveToParentButton();
    virtual BOOL IsFloatyMode() const { return FALSE; }
    virtual BOOL IsScrollUpAvailable();
    virtual BOOL IsScrollDownAvailable();
    virtual void DoPaint(CDC* pDC);
    virtual void DrawAnimation(CDC* pDC);
    virtual BOOL DrawLogo(CDC* pDC, const CRect& rectLogo);
    virtual BOOL InitMenuBar();
    virtual BOOL TearOff(CPoint point);
    virtual CRuzaToolBar* CreateTearOffBar(CFrameWnd* frame, UINT id, LPCTSTR name);
    virtual void OnItemCommand(UINT id) {}
    virtual void OnChangeHot(int index) {}
    virtual int GetBorderSize() const;
    // The caller allocates the popup with new. After a successful Create
    // the popup deletes itself with its window; after a failed one the
    // caller deletes it.
    virtual BOOL Create(CWnd* parent, int x, int y, HMENU hMenu, BOOL locked = FALSE, BOOL ownMessage = FALSE);

    // ------------------------------------------------------------ overrides
    void RecalcLayout(BOOL notify = TRUE) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    HRESULT get_accParent(IDispatch** ppdispParent) override;
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;

    // ------------------------------------------------------------ creation and placement
    BOOL SetLogoArea(int size, int location = 0, BOOL fullWidth = FALSE);
    void SetParentRibbonElement(CRuzaPopupMenuOpener* element);
    CRuzaBaseRibbonElement* GetParentRibbonElement() const {
        return m_pParentRibbonElement != NULL ? m_pParentRibbonElement->OpenerElement() : NULL;
    }
    void SetShadowTransparency(BYTE alpha);
    // Personalised menus are off while this menu is open; nested menus
    // count, and the last one to close puts the switch back.
    void SuspendRecentlyUsedMenus();
    void EnableResize(CSize sizeMinResize);
    void EnableVertResize(int minHeight);
    void SetMaxWidth(int width) { m_nMaxWidth = width; }
    void SetMaxHeight(int height) { m_iMaxHeight = height; }

    // ------------------------------------------------------------ the menu chain
    CRuzaToolbarMenuButton* GetParentButton() const { return m_pParentBtn; }
    BOOL HasParentButton() const { return m_pParentBtn != NULL; }
    // The popup menu that opened this one; NULL for a top-level popup.
    CRuzaPopupMenu* GetParentPopupMenu() const;
    CRuzaToolBar* GetParentToolBar() const;
    CWnd* GetMessageWnd() const { return m_pMessageWnd; }
    void SetMessageWnd(CWnd* wnd) { m_pMessageWnd = wnd; }
    // The innermost open menu of the chain while its window lives; NULL.
    static CRuzaPopupMenu* GetActiveMenu();
    // The frame decides whether the popup may be shown; NULL: no menu.
    static BOOL ActivatePopupMenu(CFrameWnd* frame, CRuzaPopupMenu* menu);
    static CRuzaPopupMenu* GetMenuWithPendingChild();
    // Refreshes the drawn shadows of the open menus over a screen rectangle
    // (NULL: all of them).
    static void UpdateAllShadows(const RECT* rectScreen = NULL);
    void CloseMenu(BOOL setFocus = FALSE);
    BOOL NotifyParentDlg(BOOL activate);
    // The frame popups register with: the active frame or the popup's own
    // top-level frame.
    CFrameWnd* GetPopupFrame() const;

    // ------------------------------------------------------------ items (the menu bar's)
    int InsertItem(const CRuzaToolbarMenuButton& button, int index = -1);
    BOOL InsertSeparator(int index = -1);
    int GetMenuItemCount() const;
    // The item at that position; NULL when out of range or not a menu item.
    CRuzaToolbarMenuButton* GetMenuItem(int index) const;
    BOOL RemoveItem(int index);
    void RemoveAllItems();
    CRuzaToolbarMenuButton* GetHighlightedMenuItem();
    void CancelAllItems();
    HMENU GetHMenu() const { return m_hMenu; }
    // Expands a personalised menu in place.
    void ShowAllCommands();
    BOOL PostCommand(UINT id);
    int HitTestArea(CPoint ptScreen) const;

    // ------------------------------------------------------------ scrolling and resizing
    BOOL AdjustScroll(BOOL force = FALSE);
    void UpdateScrollBar();
    void RecalcMenuBarLayout();
    BOOL TrackResize(UINT hitTest);

    // ------------------------------------------------------------ painting and shadows
    void UpdateShadow(BOOL keepSize = FALSE);
    void RemoveShadow(const RECT* rectScreen = NULL);

    // ------------------------------------------------------------ queries
    void DisableAnimation(BOOL disable = TRUE) { m_bAnimationDisabled = disable; }
    BOOL IsAnimationDisabled() const { return m_bAnimationDisabled; }
    BOOL IsAnimationDone() const { return m_bAnimationIsDone; }
    BOOL IsShown() const { return m_bShown; }
    BOOL IsRightAlign() const { return m_bRightAlign; }
    // The chevron's popup: opens with its right edge at the anchor, one
    // image column.
    void SetRightAlign(BOOL right) { m_bRightAlign = right; }
    void SetGutterMode(int mode) { m_nGutterMode = mode; }
    DropDirection GetDropDirection() const { return m_DropDirection; }
    // 2 by default; 0: two image columns.
    int GetGutterMode() const { return m_nGutterMode; }
    CPoint GetLocation() const { return m_ptLocation; }
    CSize GetFinalSize() const { return m_FinalSize; }
    BOOL IsScrollable() const { return m_bScrollable; }
    BOOL IsHeightCut() const { return m_bIsHeightCut; }
    BOOL IsClosing() const { return m_bClosing; }
    BOOL IsEscClose() const { return m_bEscClose; }
    int GetShadowDepth() const { return m_iShadowSize; }
    CSize GetAnimatedSize() const { return m_AnimSize; }
    int GetFadePercent() const { return m_iFadePercent; }
    int GetScrollMode() const { return m_iScrollMode; }
    const CRect& GetScrollUpRect() const { return m_rectScrollUp; }
    const CRect& GetScrollDownRect() const { return m_rectScrollDn; }
    const CRect& GetTearOffRect() const { return m_rectTearOffCaption; }
    const CRect& GetGripperRect() const { return m_rectResize; }
    BOOL IsGripperOnTop() const { return m_bIsResizeBarOnTop; }
    BOOL IsResizing() const { return m_bResizeTracking; }
    BOOL WasResized() const { return m_bWasResized; }
    CRuzaShadowWnd* GetShadowWnd() const { return m_pWndShadow; }
    CScrollBar* GetScrollBar() { return &m_wndScrollBarVert; }
    const CBitmap& GetSavedShadowRight() const { return m_bmpShadowRight; }
    const CBitmap& GetSavedShadowBottom() const { return m_bmpShadowBottom; }

    // The resolved animation type: SYSTEM_DEFAULT_ANIMATION read from the
    // system's menu animation and fade settings.
    static ANIMATION_TYPE GetAnimationType(BOOL noSystem = FALSE);
    // Stores the raw type (SYSTEM_DEFAULT_ANIMATION stays as it is).
    static void SetAnimationType(ANIMATION_TYPE type) { m_AnimationType = type; }
    static void SetAnimationSpeed(UINT ms) { m_AnimationSpeed = ms == 0 ? 1 : ms; }
    static UINT GetAnimationSpeed() { return m_AnimationSpeed; }
    static void SetForceShadow(BOOL always) { m_bAlwaysShadow = always; }
    static void SetForceMenuFocus(BOOL) {}
    // How many open menus have suspended personalised menus.
    static int GetRecentlyUsedSuspendCount() { return m_nRecentlyUsedSuspended; }

    // ------------------------------------------------------------ fields, in the class's order
    BOOL m_bAutoDestroyParent = TRUE;  // closing this menu closes its parent popup too
    CWnd* m_pMessageWnd = NULL;        // receives chosen commands; NULL: the usual routes
    CRuzaToolbarMenuButton* m_pParentBtn = NULL;
    DropDirection m_DropDirection = DropDirection::None;

protected:
    CRuzaPopupMenuBar m_wndMenuBar;
    HMENU m_hMenu = NULL;
    CPoint m_ptLocation = CPoint(0, 0);         // screen anchor; the right edge when anchored right
    CPoint m_ptLocationInitial = CPoint(0, 0);  // the anchor given to Create
    CSize m_FinalSize = CSize(0, 0);            // without the shadow
    int m_nMenuBarHeight = 0;                   // the visible bar height of the last scroll layout

public:
    BOOL m_bAutoDestroy = TRUE;  // the destructor destroys the menu handle
    BOOL m_bTrackMode = FALSE;

protected:
    BOOL m_bIsHeightCut = FALSE;

public:
    BOOL m_bRightAlign = FALSE;
    BOOL m_bShown = FALSE;  // DoPaint has run since the window was last shown

protected:
    BOOL m_bClosing = FALSE;
    int m_nMaxWidth = -1;
    int m_nLogoWidth = 0;     // the logo strip's width or height
    int m_nLogoLocation = 0;  // 0 left, 1 right, 2 top, 3 bottom
    BOOL m_bLogoFullWidth = FALSE;
    CObject* m_pObjCustomize = NULL;  // the owner object of a captioned menu
    CString m_strCaption;
    CSize m_AnimSize = CSize(0, 0);  // uncovered so far by the animation
    BOOL m_bAnimateFromLeft = TRUE;  // the animation grows from the left edge
    BOOL m_bAnimateFromTop = TRUE;   // ... from the top edge
    BOOL m_bAnimationIsDone;
    BOOL m_bAnimationDisabled = FALSE;
    BOOL m_bScrollable = FALSE;
    CRect m_rectScrollUp;
    CRect m_rectScrollDn;
    int m_iScrollMode = 0;  // -1 scrolling up, 1 down, 0 idle
    int m_iScrollBtnHeight;

public:
    // A scroll bar replaces the scroll buttons (drop-down lists set it);
    // handed to the menu bar at Create.
    BOOL m_bDropDownListMode = FALSE;

protected:
    int m_iMaxHeight = -1;  // -1: none
    CRuzaScrollBar m_wndScrollBarVert;
    CBitmap m_bmpScreen;  // the animation's three images
    CBitmap m_bmpMenu;
    CBitmap m_bmpBlend;
    int m_iFadePercent = 0;  // 0 to 101
    COLORREF* m_cFadeScreenBits = NULL;
    COLORREF* m_cFadeMenuBits = NULL;
    COLORREF* m_cFadeBlendBits = NULL;
    int m_iShadowSize;         // 0: no shadow
    CBitmap m_bmpShadowRight;  // the shadowed strips, reused by repaints
    CBitmap m_bmpShadowBottom;
    CRuzaShadowWnd* m_pWndShadow = NULL;
    BOOL m_bTearOffTracking = FALSE;
    BOOL m_bIsTearOffCaptionActive = FALSE;
    CRect m_rectTearOffCaption;
    CToolTipCtrl m_wndToolTip;
    BOOL m_bIsResizable = FALSE;
    CSize m_sizeMinResize = CSize(0, 0);
    CRect m_rectResize;              // the gripper
    BOOL m_bResizeTracking = FALSE;  // the resize loop (or a bar re-layout) runs
    BOOL m_bWasResized = FALSE;
    CSize m_sizeCurrent = CSize(0, 0);  // the size the user chose
    BOOL m_bIsResizeBarOnTop = FALSE;
    BOOL m_bRecentlyUsedSuspended = FALSE;

public:
    int m_nGutterMode = 2;     // image column mode
    BOOL m_bEscClose = FALSE;  // closed with Escape (the frames read it)
    CRuzaPopupMenuOpener* m_pParentRibbonElement = NULL;
    HWND m_hwndConnectedFloaty = NULL;  // a window opened from this menu that closes with it

    // Checked by OnDestroy before it tells the parent element; the element
    // clears it when it closes the popup itself.
    BOOL m_bNotifyParentOnDestroy = TRUE;

    // ------------------------------------------------------------ process-wide settings
    static ANIMATION_TYPE m_AnimationType;
    static UINT m_AnimationSpeed;  // animation timer period, ms
    // Popup menus (and the XP menu-button shadow) get shadows only while
    // this is set.
    static BOOL m_bMenuShadows;
    // FALSE: a menu that leaves its top-level window drops its shadow.
    static BOOL m_bAlwaysShadow;
    static CRuzaPopupMenu* m_pActivePopupMenu;
    // The frame popups register with, and the layer's active frame that
    // buttons and bars prefer to their own top-level frame; only in-place
    // frames set it. NULL: the popup's own top-level frame.
    static CWnd* m_pGlobalTopLevelFrame;
    static BOOL m_bForceRTL;
    static DWORD m_AnimStartTime;  // tick count of the last animation step
    // The personalised-menus switch as the first suspending menu found it.
    static BOOL m_bSaveRecentlyUsedMenus;
    static BOOL m_bKeepToolsPlaceholder;
    static int m_nMinMenuWidth;

    // Timer ids of the popup window.
    static constexpr UINT_PTR kAnimationTimer = 1;
    static constexpr UINT_PTR kScrollTimer = 2;
    static constexpr UINT kScrollPeriod = 80;  // ms
    static constexpr int kTearOffHeight = 10;
    static constexpr UINT kFirstRecentFile = 0xE110;  // ID_FILE_MRU_FILE1

protected:
    // ------------------------------------------------------------ message handlers
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) { return MA_NOACTIVATE; }
    afx_msg void OnDestroy();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    DECLARE_MESSAGE_MAP()

    // The screen work area the menu must stay in.
    CRect GetScreenArea() const;
    BOOL IsRightToLeft() const { return GetSafeHwnd() != NULL && (GetExStyle() & WS_EX_LAYOUTRTL) != 0; }
    // The client area without the drawn shadow's strips. The platform does
    // not mirror right-to-left windows, so there the side strip is on the
    // left of the client area too.
    CRect GetMenuRect() const;
    BOOL WillAnimate() const;
    // A menu tag of the window class every popup uses.
    static LPCTSTR GetPopupWindowClass();
    // The bar this popup shows: GetMenuBar's, which a derived popup replaces.
    CRuzaPopupMenuBar& Bar() const { return *const_cast<CRuzaPopupMenu*>(this)->GetMenuBar(); }
    // A derived OnCreate that fails after the base's succeeded: the popup
    // is taken back from the frame and the dialogs, answers -1, and the
    // caller of Create deletes it.
    void AbandonCreate();
    // The style of a bar that replaces the menu's item bar, in the popup
    // and torn off.
    static constexpr DWORD kOwnBarStyle =
        WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE;
    // OnCreate of a popup whose own bar (Bar()) replaces the menu's item
    // bar: createBar(style) creates it; then the popup is activated.
    int CreateWithOwnBar(LPCREATESTRUCT lpCreateStruct, BOOL enabledInCustomizeMode,
                         const std::function<BOOL(DWORD style)>& createBar);
    // A torn-off copy of such a bar: named and dockable, or deleted when
    // its creation failed.
    static CRuzaToolBar* FinishTearOffBar(CRuzaToolBar* bar, BOOL created, LPCTSTR name);

private:
    // The steps of RecalcLayout.
    struct Placement;
    void PlaceTearOff(Placement& p);
    void MeasureMenu(Placement& p);
    void ApplyMaxHeight(Placement& p);
    void PlaceGripper(Placement& p);
    void PlaceFromFloatingMenuBar(Placement& p);
    void AlignWithParentItem(Placement& p);
    // A menu past the screen's left edge (right edge in right-to-left
    // layout) stops at it and drops in no direction.
    void KeepOnScreenEdge(const Placement& p);
    void FitHorizontally(Placement& p);
    void FitVertically(Placement& p);
    void FitTop(Placement& p);
    void MoveToPlacement(Placement& p);
    void KeepShadowOffParentButton();
    // The steps of DoPaint.
    void DrawShadowStep(CDC* pDC, CRect& rect);
    void DrawLogoStep(CDC* pDC, const CRect& rect);
    void DrawScrollButtons(CDC* pDC);
    // Copies the screen beneath the window (taken while nothing of the
    // popup covered it) into the shadow strips of the DC.
    void CopyScreenUnderShadow(CDC* pDC, const CRect& rectMenu);
    void CaptureScreenUnder(const CRect* rectWindow = NULL);
    // Hides the shown window for a moment and takes the screen under it.
    void RecaptureScreenUnder();
    // The steps of InitMenuBar.
    BOOL FillFromMenu();
    void InsertRecentFiles();
    void InsertUserTools();
    // The steps of OnKeyDown.
    void OnRightKey();
    void ScrollToHotItem(UINT key);
    void OnAnimationTick();
    void ScrollStep();
    void ForgetShadowImages();
    void StopTearOffTracking();

    BOOL m_bInCreate = FALSE;      // Create is making the window
    BOOL m_bCreateFailed = FALSE;  // WM_CREATE answered -1: the caller deletes
    HWND m_hwndOpenedFor = NULL;   // the window given to Create
    int m_nResizeSavedShadow = 0;
    CBitmap m_bmpScreenUnder;      // the screen under the window for a fade, taken while hidden
    CRect m_rectScreenUnder;       // its place on the screen
    CBitmap m_bmpUnderSide;        // the screen under the shadow strips
    CBitmap m_bmpUnderBottom;
    CRect m_rectUnderSide;         // their places on the screen
    CRect m_rectUnderBottom;
    static HCURSOR m_hCursorSizeAll;
    static int m_nRecentlyUsedSuspended;
};
