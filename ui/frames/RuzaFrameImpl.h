// The part of the layer's frame windows that frames, MDI frames and OLE
// frames share: input routing while menus and bars are active, the menu
// bar hookup, user-defined and torn-off toolbars, the main window's saved
// placement, and the owner-drawn caption and borders. Every frame of the
// layer is in one global list while its implementation object lives.
#pragma once

#include "core/collections.h"
#include "core/cstring.h"
#include "core/geometry.h"
#include "core/object.h"
#include "core/types.h"
#include "ui/frames/RuzaFrameRibbon.h"
#include "ui/frames/RuzaFullScreenImpl.h"

#include <set>

class CFrameWnd;
class CWnd;
class CRuzaDockManager;
class CRuzaRibbonBar;
class CRuzaRibbonBackstageView;
class CRuzaPopupMenu;
class CRuzaMenuBar;
class CRuzaToolBar;
class CRuzaFrameCaptionButton;
class CRuzaShadowManager;
struct tagMSG;
struct tagCREATESTRUCTW;
struct tagMINMAXINFO;
struct tagNCCALCSIZE_PARAMS;
struct tagWINDOWPOS;

class CRuzaFrameImpl {
    friend class CRuzaFullScreenImpl;

public:
    // The layer's own hit codes of the frame caption buttons.
    static constexpr UINT kHitClose = 19;
    static constexpr UINT kHitMaximize = 26;
    static constexpr UINT kHitMinimize = 27;
    // The border every side keeps when the look draws thin borders.
    static constexpr int kThinBorder = 3;

    explicit CRuzaFrameImpl(CFrameWnd* frame);
    virtual ~CRuzaFrameImpl();

    CRuzaFrameImpl(const CRuzaFrameImpl&) = delete;
    CRuzaFrameImpl& operator=(const CRuzaFrameImpl&) = delete;

    CFrameWnd* GetFrame() const { return m_pFrame; }

    // ------------------------------------------------------------ the frame list
    // Adds the frame unless a frame of the same window is listed.
    static void AddFrame(CFrameWnd* frame);
    static void RemoveFrame(CFrameWnd* frame);
    // Every frame of the layer, in creation order.
    static const CList<CFrameWnd*, CFrameWnd*>& GetFrameList() { return m_lstFrames; }
    // The active frame of the layer is CRuzaPopupMenu::m_pGlobalTopLevelFrame,
    // the one pointer that only in-place frames write.

    // ------------------------------------------------------------ input
    // WM_KEYDOWN (and the keys of WM_SYSKEYDOWN and WM_CONTEXTMENU): TRUE
    // when the key is consumed. processed (when given) comes back FALSE
    // when a toolbar's control had the focus: the key is that control's.
    BOOL ProcessKeyboard(UINT vk, BOOL* processed = NULL);
    // A press or release at a screen point on the target window: TRUE when
    // consumed.
    BOOL ProcessMouseClick(UINT msg, CPoint screen, HWND target);
    // A move while a popup menu is active outside its chain: consumed.
    BOOL ProcessMouseMove(CPoint screen);
    BOOL ProcessMouseWheel(WPARAM wParam, LPARAM lParam);
    // Alt or F10 released (WM_SYSKEYUP): a visible menu bar takes the focus,
    // or gives it back to the frame when it has it; a hidden auto-hide bar
    // is shown for the moment and focused. FALSE for other keys, for F10
    // with Ctrl or Shift, and for an Alt that was pressed with another key;
    // then a key only counts as handled while a popup menu is open.
    BOOL ProcessSysKeyUp(UINT vk, LPARAM flags);
    // A mnemonic typed with Alt (WM_MENUCHAR, or a key with Alt alone): the
    // visible menu bar, a hidden auto-hide menu bar (shown for the moment
    // when it takes the key), then the frame's other visible toolbars.
    BOOL OnMenuChar(UINT ch);
    // F1 down, not repeated, without Shift, Ctrl or Alt.
    static BOOL IsHelpKey(const tagMSG* pMsg);
    // The frames' WinHelp and HtmlHelp: help on nothing (data 0) asked
    // outside help mode runs the context-help mode with the toolbars'
    // hot-tracking hook, the help-mode flag raised meanwhile; TRUE when it
    // ran, else the request is the platform's.
    static BOOL RunContextHelp(CFrameWnd* frame, DWORD_PTR data, BOOL& helpMode);
    // The full-screen command to the frame, when full screen was entered.
    void SendFullScreenCommand();
    // Every button of the frame's toolbars leaves its tracking.
    void CancelToolbarButtons();
    BOOL OnRibbonCommandHelp() { return FALSE; }  // no ribbon help pending in this system
    // The frames' first look at every message: TRUE ends it. sdi: a key
    // that a toolbar control had the focus for ends there too (no
    // accelerator is translated).
    BOOL PreTranslateFrameMessage(tagMSG* pMsg, BOOL sdi);
    // Destroys the frame's child windows (all but keep), sliders last,
    // each only while it still exists.
    void DestroyChildWindows(HWND keep = NULL);
    // ID_VIEW_TOOLBAR and its kin: the bar of that id shown or hidden;
    // FALSE without such a bar.
    BOOL OnViewBarCommand(UINT id);
    // FALSE without such a bar; check its visibility.
    BOOL OnUpdateViewBar(UINT id, int& check);
    // Remembers whether Alt is pressed alone (WM_SYSKEYDOWN and WM_KEYDOWN
    // before the release).
    void TrackAltKey(const tagMSG* pMsg);

    // ------------------------------------------------------------ menus
    // A frame of the layer accepts every popup and keeps it as the active
    // menu; a closing popup stops being the active menu.
    static BOOL OnShowPopupMenu(CRuzaPopupMenu* menu);
    static void OnClosePopupMenu(CRuzaPopupMenu* menu);
    // The menu is a bar's entry under "Add or Remove Buttons" of a
    // toolbar's customize menu.
    static BOOL IsCustomizePane(const CRuzaPopupMenu* menu);
    // Fills such a menu: the bar's buttons (checked while shown), what the
    // frame kind adds (OnShowCustomizePane), a separator, the reset entry.
    // FALSE, the menu left alone, without the bar its entry names.
    BOOL ShowAddRemoveButtonsMenu(CRuzaPopupMenu* menu);
    // The bar's default buttons it no longer shows, unchecked, each at its
    // place in the default list.
    void AddDefaultButtonsToCustomizePane(CRuzaPopupMenu* menu, UINT toolbarId);
    // The frame kind's OnShowCustomizePane; FALSE for another frame.
    static BOOL CallShowCustomizePane(CFrameWnd* frame, CRuzaPopupMenu* menu, UINT toolbarId);
    // The implementation of a frame of the layer; NULL for another frame.
    static CRuzaFrameImpl* FindImpl(CFrameWnd* frame);
    // The frame's menu bar: it takes the frame's menu (the frame's default
    // menu from now on), and the frame's own menu goes.
    void SetMenuBar(CRuzaMenuBar* bar);
    // The menu bar while its window lives; NULL otherwise.
    CRuzaMenuBar* GetMenuBar() const { return GetMenuBarWindow(); }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    // The menu bar's reset hands the frame a fresh default menu.
    void SetDefaultMenu(HMENU menu) { m_hDefaultMenu = menu; }
    // The frame is deactivated: a menu bar with an open menu lets go.
    void DeactivateMenu();

    // ------------------------------------------------------------ bars
    // The bar's control id lies in the frame's range of user-defined
    // toolbar ids.
    BOOL IsUserDefinedToolbar(const CWnd* pBar) const;
    void SetUserToolbarIds(UINT first, UINT last) {
        m_uiUserToolbarFirst = first;
        m_uiUserToolbarLast = last;
    }
    // A new floating user toolbar named name with the first free id of the
    // range; NULL (after telling the user when the range is full) when
    // none is free or the window cannot be made.
    CRuzaToolBar* CreateUserToolbar(LPCTSTR name);
    // FALSE for a bar that is not one of this frame's user toolbars.
    BOOL DeleteUserToolbar(CRuzaToolBar* bar);
    const CObList& GetUserToolbars() const { return m_listUserDefinedToolbars; }
    // The ids and names of the user toolbars, kept with the workspace's
    // state (a record of our own); their buttons and places go with the
    // workspace's bars. Load makes the recorded bars again, before those
    // bars are loaded; ids outside the range, taken or repeated are
    // skipped. FALSE without a workspace, a range or a record.
    BOOL SaveUserToolbars();
    BOOL LoadUserToolbars();
    void SetControlBarsRegSection(LPCTSTR section) { m_strControlBarRegEntry = section; }
    void SetUserToolbarClass(CRuntimeClass* barClass);

    // Keeps a bar torn off a menu; the frame implementation deletes it (and
    // destroys its window when that still exists) when it goes.
    void AddTearOffBar(CWnd* bar);
    // A cancelled tear-off
    // Forgets the bar without deleting it (its tear-off deletes it).
    void RemoveTearOffBar(CWnd* bar);
    const CObList& GetTearOffBars() const { return m_listTearOffToolbars; }
    // Before LoadFrame: the toolbars' parameters from the workspace's
    // section; FALSE without a workspace.
    BOOL LoadToolbarParameters();

    // ------------------------------------------------------------ state
    // PreCreateWindow of a main frame: the saved placement, fitted to the
    // work area of the monitor it is nearest to.
    void RestorePosition(tagCREATESTRUCTW& cs);
    // The frame's placement to the workspace (normal rectangle relative to
    // the work area's top-left corner).
    void StoreWindowPlacement();
    // After LoadFrame succeeded: the workspace's state for the frame.
    void OnLoadFrame();
    // WM_CLOSE of a main frame: full screen left, then the state saved.
    void OnCloseFrame();
    void SetBackstageView(CRuzaRibbonBackstageView* view) { m_pBackstageView = view; }
    CRuzaRibbonBackstageView* GetBackstageView() const { return m_pBackstageView; }
    // The frame is activated: an open backstage view takes the focus.
    void SetFocusToBackstageView();

    // Fits a saved placement to a work area. saved is the stored normal
    // rectangle, showCmd the stored show command; request the window
    // rectangle the frame asked for (left, top, width, height as in a
    // CREATESTRUCT). A maximized placement covers the work area. A saved
    // rectangle that misses the work area leaves the request alone; one
    // that meets it is limited to the work area's size and moved into it;
    // a saved width or height of 0 or less keeps the requested one. FALSE
    // when the request is left alone.
    static BOOL FitPlacement(const CRect& saved, int showCmd, const CRect& workArea, int& x, int& y, int& cx,
                             int& cy);

    // ------------------------------------------------------------ full screen
    BOOL IsFullScreen() const { return m_FullScreenMgr.IsFullScreen(); }
    CRuzaFullScreenImpl& GetFullScreen() { return m_FullScreenMgr; }
    const CRuzaFullScreenImpl& GetFullScreen() const { return m_FullScreenMgr; }

    // ------------------------------------------------------------ caption and borders
    BOOL IsOwnerDrawCaption() const;
    // A ribbon bar in the caption's place, its window shown.
    BOOL IsRibbonCaptionShown() const;
    // A ribbon bar that replaces the caption, its window shown, or the frame
    // full screen or hidden: the caption is the ribbon's.
    BOOL IsRibbonCaption() const;
    // The ribbon bar, while its window lives, lays itself out again.
    void RecalcRibbonLayout();
    // Window coordinates; empty for a frame without a caption.
    CRect GetCaptionRect() const;
    // Lays the caption buttons out (made the first time).
    void UpdateCaption();
    BOOL OnNcPaint();
    BOOL OnNcCalcSize(BOOL calcValidRects, tagNCCALCSIZE_PARAMS* params);
    BOOL OnNcActivate(BOOL active);
    // A caption button's hit code, HTSYSMENU, HTCAPTION, or 0 (the default).
    UINT OnNcHitTest(CPoint screen);
    void OnNcMouseMove(UINT hit, CPoint screen);
    void OnMouseMove(UINT flags, CPoint client);
    // FALSE: a caption button took the press.
    BOOL OnLButtonDown(UINT flags, CPoint client);
    void OnLButtonUp(UINT flags, CPoint client);
    // A press, double click or release on one of the caption buttons outside
    // the client area; TRUE when a caption button took it (no default).
    BOOL OnNcLButtonDown(UINT hit, CPoint screen);
    BOOL OnNcLButtonUp(UINT hit, CPoint screen);
    void OnWindowPosChanged(tagWINDOWPOS* pos);
    // A window region the look set goes.
    void RemoveWindowRegion();
    // The look's window region for a window of this size.
    void SetWindowRegionFor(CSize sizeWindow);
    // The window text changed: a ribbon that draws the caption shows it.
    void OnSetText(LPCTSTR text);
    // FALSE: not handled.
    BOOL OnGetMinMaxInfo(tagMINMAXINFO* info);
    void OnWindowPosChanging(int& cx, int& cy);
    // The work area the frame maximizes over, relative to its monitor.
    void GetMaximizedRect(CRect& rect) const;
    void OnActivateApp(BOOL active);
    void OnChangeVisualManager();
    // Composition turned on or off: the frame follows the look again and a
    // ribbon in the caption's place moves its caption onto the glass or off.
    void OnDWMCompositionChanged();
    // A frame made with WS_BORDER loses it while the look or a ribbon draws
    // its caption (else the system's caption takes room under theirs); TRUE
    // when removed now.
    BOOL RemoveSystemBorder();
    // After the platform's handling of WM_SYSCOLORCHANGE.
    void OnSysColorChange();
    void OnSysCommand(UINT command);
    void UpdateShadow(BOOL active);
    // The frame's style when it was created.
    void SetCreatedStyle(DWORD style);
    const CObList& GetCaptionButtons() const { return m_lstCaptionSysButtons; }
    UINT GetHotCaptionButton() const { return m_nHotSysButton; }
    UINT GetPressedCaptionButton() const { return m_nHitSysButton; }
    BOOL IsWindowRegionSet() const { return m_bWindowRgnSet; }
    CRuzaShadowManager* GetShadow() const { return m_pShadow; }

    UINT m_uiUserToolbarFirst = (UINT)-1;  // (UINT)-1: no user-defined toolbars
    UINT m_uiUserToolbarLast = (UINT)-1;

private:
    // The menu bar's window when the bar still has one; NULL otherwise.
    CRuzaMenuBar* GetMenuBarWindow() const;
    // The frame's window when it still names this frame; NULL otherwise.
    CFrameWnd* LiveFrame() const;
    // A user toolbar with that id and name, floating; NULL when not made.
    CRuzaToolBar* MakeUserToolbar(LPCTSTR name, UINT id);
    BOOL ProcessActivePopupKey(UINT vk);
    BOOL PreTranslateMenuKey(tagMSG* pMsg);
    BOOL ProcessActivePopupClick(UINT msg, CPoint screen, HWND target);
    // The open backstage view's window among the frame's children; NULL.
    CWnd* GetBackstageViewWnd() const;
    // The ribbon's window while it is visible; NULL.
    CWnd* GetVisibleRibbonWnd() const;
    // A press on the ribbon while the backstage view is open: TRUE when
    // consumed.
    BOOL ProcessBackstageClick(CPoint screen, HWND target);
    // A left press on a toolbar button's control that drags the button:
    // TRUE when its toolbar took it.
    BOOL ProcessControlDragClick(UINT msg, CPoint screen, HWND target);
    // The focus is on the active popup menu's window or inside it.
    static BOOL IsFocusInMenu(const CRuzaPopupMenu* menu);
    BOOL ShowCaptionSystemMenu(UINT msg, CPoint screen, HWND target);
    void ProcessMenuBarMouse(UINT msg, HWND target);
    CSize GetBorderSize(BOOL forCaption) const;
    CRuzaFrameCaptionButton* FindCaptionButton(UINT hit) const;
    void OnTrackCaptionButtons(CPoint screen);
    void StopCaptionButtonsTracking();
    void RedrawCaptionButton(CRuzaFrameCaptionButton* button);
    void RedrawFrame();
    void DeleteShadow();

public:
    // Members in their declared order.
    CObList m_listUserDefinedToolbars;  // CRuzaToolBar*, owned
    std::set<UINT> m_setCustomizeCommands;  // the bar's commands in its add-or-remove menu
    CObList m_listTearOffToolbars;      // CWnd*, owned
    CString m_strControlBarRegEntry;

private:
    CRuzaMenuBar* m_pMenuBar = NULL;
    HWND m_hwndMenuBar = NULL;  // the bar is read only while this window lives
    HMENU m_hDefaultMenu = NULL;

public:
    CFrameWnd* m_pFrame;
    CRuzaDockManager* m_pDockManager;
    UINT m_nIDDefaultResource = 0;

private:
    CRuzaFullScreenImpl m_FullScreenMgr;
    BOOL m_bLoadDockState = TRUE;  // no reader
    CRuntimeClass* m_pCustomUserToolBarRTC;

public:
    UINT m_uiControlbarsMenuEntryID = 0;
    BOOL m_bControlBarsMenuIsShown = FALSE;
    CRuzaFrameRibbon* m_pRibbonBar;  // NULL when the frame has none
    // The ribbon status bar: never the frame's ribbon bar.
    CRuzaFrameRibbon* GetRibbonStatusBar() const { return m_pRibbonStatusBar; }
    void SetRibbonStatusBar(CRuzaFrameRibbon* bar) { m_pRibbonStatusBar = bar; }

private:
    CRuzaFrameRibbon* m_pRibbonStatusBar = NULL;
    CObList m_lstCaptionSysButtons;  // CRuzaFrameCaptionButton*, owned
    BOOL m_bCaptionTrackingOff = FALSE;
    UINT m_nHotSysButton = 0;
    UINT m_nHitSysButton = 0;
    CRect m_rectRedraw;
    BOOL m_bWindowRgnSet = FALSE;
    BOOL m_bHasBorder = FALSE;
    BOOL m_bHasCaption = TRUE;
    BOOL m_bIsMDIChildFrame;
    BOOL m_bIsOleInPlaceActive = FALSE;
    BOOL m_bHadCaption = TRUE;
    BOOL m_bIsWindowRgnBusy = FALSE;
    BOOL m_bHasWindowsMenu = FALSE;
    CRuzaRibbonBackstageView* m_pBackstageView = NULL;
    int m_nReserved = 0;  // no reader
    CRuzaShadowManager* m_pShadow = NULL;

    BOOL m_bAltAlone = FALSE;  // Alt went down with no other key since
    static CList<CFrameWnd*, CFrameWnd*>& m_lstFrames;  // the frame site's list
};
