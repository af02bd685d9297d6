// The first bar class of the layer: every bar window derives from it,
// directly (dock bars, sliders) or through the dockable control bar. Every
// bar object is in one global list while it lives. What it does with the
// floating frame, tab window, row and dock site around it goes through the
// places of ui/toolbars/RuzaDockPlaces.h (RuzaBaseControlBarDocking.cpp);
// its bars menu asks docking's dock manager
// (ui/docking/src/RuzaBaseControlBarMenu.cpp).
#pragma once

#include "afx/controlbar.h"
#include "core/archive.h"
#include "core/collections.h"
#include "ui/foundation/RuzaWnd.h"
#include "ui/toolbars/RuzaDockPlaces.h"


// Control-bar style bits (the second style word).
#define RUZA_CBRS_FLOAT 0x0001
#define RUZA_CBRS_FLOAT_MULTI 0x0040
#define RUZA_BAR_CAN_FLOAT 0x0001
#define RUZA_BAR_CAN_AUTOHIDE 0x0002
#define RUZA_BAR_CAN_RESIZE 0x0004
#define RUZA_BAR_CAN_CLOSE 0x0008

class CFrameWnd;

class CRuzaBaseControlBar : public CRuzaWnd {
    DECLARE_DYNAMIC(CRuzaBaseControlBar)
public:
    CRuzaBaseControlBar();
    // Destroys the cached grey icons.
    ~CRuzaBaseControlBar() override;

    // The virtual operations keep the order of their slots.
    virtual BOOL IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    // FALSE only while the bar floats alone in a mini frame.
    virtual BOOL IsDocked() const;
    // TRUE when the parent is a tab window.
    virtual BOOL IsTabbed() const;
    // Not docked: alone in a mini frame.
    virtual BOOL IsFloating() const { return !IsDocked(); }
    virtual BOOL IsMDITabbed() const { return m_bIsMDITabbed; }
    virtual BOOL IsResizable() const { return TRUE; }
    // While a layout is restored, the visibility read from the stored
    // state; else the window's.
    virtual BOOL IsVisible() const;
    virtual BOOL AllowsDynamicInsertBefore() const { return CanFloat(); }
    virtual BOOL CanAcceptBar(const CRuzaBaseControlBar* bar) const { return FALSE; }
    virtual BOOL CanBeDocked(CRuzaDockEdge* dockBar) const { return FALSE; }
    // TRUE when the bar may be attached to another bar as a tab.
    virtual BOOL CanBeAttached() const { return FALSE; }
    virtual BOOL CanBeTabbedDocument() const { return FALSE; }
    virtual DWORD GetCurrentAlignment() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    virtual DWORD GetEnabledAlignment() const { return m_dwEnabledAlignment; }
    // The frame whose dock manager owns the bar; NULL before creation.
    virtual CFrameWnd* GetDockSiteFrameWnd() const { return m_pDockSite; }
    virtual CRuzaDockEdge* GetParentDockBar() const { return m_pParentDockBar; }
    virtual int GetCaptionHeight() const { return 0; }
    virtual BOOL IsInFloatingMultiMiniFrame() const { return FALSE; }
    virtual BOOL GetRecentVisibleState() const { return m_bRecentVisibleState; }
    virtual BOOL IsRestoredFromRegistry() const { return m_bIsRestoredFromRegistry; }
    virtual void SetRestoredFromRegistry(BOOL restored) { m_bIsRestoredFromRegistry = restored; }
    // The bar's own mode, else the default mode of the dock managers.
    virtual int GetDockingMode() const;
    // The window's icon; a grey copy while the look wants grey images.
    virtual HICON GetControlBarIcon(BOOL big);
    virtual DWORD GetBarStyle() const { return m_dwStyle; }
    virtual DWORD GetControlBarStyle() const { return m_dwControlBarStyle; }
    virtual BOOL CanBeClosed() const { return (m_dwControlBarStyle & RUZA_BAR_CAN_CLOSE) != 0; }
    // For a tabbed bar the tab's detachable flag, else the float bit.
    virtual BOOL CanFloat() const;
    virtual BOOL CanBeResized() const { return (m_dwControlBarStyle & RUZA_BAR_CAN_RESIZE) != 0; }
    virtual BOOL CanAutoHide() const { return (m_dwControlBarStyle & RUZA_BAR_CAN_AUTOHIDE) != 0; }
    virtual BOOL CanFocus() const { return TRUE; }
    virtual BOOL IsAutoHideMode() const { return FALSE; }
    // Replaces the alignment bits of the bar style.
    virtual void SetBarAlignment(DWORD alignment) {
        m_dwStyle = (m_dwStyle & ~(DWORD)CBRS_ALIGN_ANY) | (alignment & CBRS_ALIGN_ANY);
    }
    virtual void SetBarStyle(DWORD style) { m_dwStyle = style; }
    virtual void SetControlBarStyle(DWORD style) { m_dwControlBarStyle = style; }
    // Where the bar may dock (CBRS_ALIGN_ bits).
    virtual void EnableDocking(DWORD alignment) { m_dwEnabledAlignment = alignment; }
    virtual void EnableGripper(BOOL enable) {}
    virtual BOOL DockControlBar(CRuzaBaseControlBar* dockBar, LPCRECT rect, int method) { return FALSE; }
    virtual BOOL FloatControlBar(CRect rect, int method, BOOL show = TRUE) { return FALSE; }
    virtual BOOL DockToFrameWindow(DWORD alignment, LPCRECT rect, DWORD flags, CRuzaBaseControlBar* target,
                                   int index, BOOL outer) {
        return FALSE;
    }
    virtual CSize CalcSize(int length, BOOL mode) { return CSize(0, 0); }
    virtual void AdjustLayout() {}
    virtual void RecalcLayout() {}
    virtual CRuzaFloatFrame* CreateDefaultMiniframe(CRect rect) { return NULL; }
    virtual void OnBeforeChangeParent(CWnd* newParent, BOOL delay = FALSE) {}
    virtual void OnAfterChangeParent(CWnd* oldParent) {}
    // The bar has left the floating frame.
    virtual void OnRemoveFromMiniFrame(CRuzaFloatFrame* miniFrame) {}
    // Shows or hides the bar (and its mini frame when it floats alone),
    // then lays the docking area out unless delayed.
    virtual void ShowControlBar(BOOL show, BOOL delay, BOOL activate);
    // The mini frame up the parent chain; NULL when docked.
    virtual CRuzaFloatFrame* GetParentMiniFrame(BOOL noAssert = FALSE) const;
    // The bar's visibility under its state key (BuildStateKey). LoadState
    // answers FALSE for a missing key; SaveState FALSE when nothing could
    // be written.
    virtual BOOL LoadState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1);
    virtual BOOL SaveState(LPCTSTR profile = NULL, int index = -1, UINT id = (UINT)-1);
    // Moves the bar to rect (coordinates of its mini frame or dock site);
    // nothing when it is there already.
    virtual HDWP MoveWindow(CRect& rect, BOOL repaint = TRUE, HDWP hdwp = NULL);
    // SetWindowPos, or DeferWindowPos when a deferral handle is given (the
    // bar moves at once when deferring fails).
    virtual HDWP SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags,
                              HDWP hdwp = NULL);
    virtual void CopyState(CRuzaBaseControlBar* source);
    virtual void UndockControlBar(BOOL delay = FALSE) {}
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {}
    // Asks the frame (VERUDAVODU_POPUPMENU) whether to show the bars menu.
    virtual BOOL OnShowControlBarMenu(CWnd* frame, CPoint point);
    // Creates the window; the dock site is the parent frame, or the owner
    // frame above the parent.
    virtual BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, DWORD controlBarStyle = 0, CCreateContext* context = NULL);
    // The plain window creation stays available.
    BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr) override {
        return CWnd::CreateEx(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu, param);
    }
    // 32767 along the stretched side, 0 elsewhere.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // The look fills the client area.
    virtual void DoPaint(CDC* pDC);
    virtual void DrawCaption(CDC* pDC) {}
    // The mini frame or the dock site lays its bars out again.
    virtual void AdjustDockingLayout(HDWP hdwp = NULL);
    // The bar's own font while it is valid, the dialog font in dialogs,
    // else the layer's menu font.
    virtual CFont* SelectDefaultFont(CDC* pDC);
    // Whether print preview hides the bar (TRUE unless a
    // bar says otherwise).
    virtual BOOL HideInPrintPreviewMode() const { return TRUE; }
    // Whether the bar is a rebar, which holds other bars as its bands.
    virtual BOOL IsReBar() const { return FALSE; }
    // Whether a rebar hosts the bar (FALSE unless a rebar says so).
    BOOL IsRebarPane() const { return m_bIsRebarPane; }
    void SetRebarPane(BOOL rebarPane) { m_bIsRebarPane = rebarPane; }

    // The alignment (replacing the bar's) and the visibility.
    void Serialize(CArchive& ar) override;
    // The owner and each frame above it pre-translate first (frame
    // accelerators win), then the bar's dialog-like input; nothing while
    // the top-level frame is in help mode.
    BOOL PreTranslateMessage(MSG* msg) override;

    // The registry key of a bar's state: "<path><name>-<index>" for id -1,
    // else "<path><name>-<index>-<id in hex>"; index -1 stands for
    // defaultIndex (the control id). The separator keeps (1, 0x23) and
    // (12, 0x3) apart.
    static CString BuildStateKey(LPCTSTR path, LPCTSTR name, int index, UINT id, int defaultIndex);

    // The frame dispatchers: each passes its call to the dock site frame
    // (whichever of the layer's six frame kinds it is) and does nothing
    // without one or while the main window is a dialog.
    void AddControlBarToFrame(CRuzaBaseControlBar* bar);
    void RemoveControlBarFromFrame(CRuzaBaseControlBar* bar, BOOL destroy, BOOL adjustLayout, BOOL autoHide,
                                   CRuzaBaseControlBar* replacement);
    BOOL IsPointNearFrameDockSite(CPoint point, DWORD& alignment, BOOL& outer);
    CRuzaBaseControlBar* FrameControlBarFromPoint(CPoint point, int sensitivity, BOOL exact,
                                                  CRuntimeClass* barClass);
    // The dock manager of the bar's dock site (whichever of the layer's six
    // frame kinds it is) that the site look-ups above ask; NULL without one
    // or while the main window is a dialog.
    CRuzaDockLayout* GetSiteDockManager();
    BOOL InsertControlBarInFrame(CRuzaBaseControlBar* bar, CRuzaBaseControlBar* target, BOOL after);
    void DockToOwnerFrame(BOOL useDockSite = TRUE);
    // The tab window holding the bar (through a wrapper when there is
    // one); tabHwnd gets the window that is the tab.
    class CRuzaBaseTabWnd* GetParentTabWnd(HWND& tabHwnd) const;
    // The tabbed bar whose tab window holds the bar; NULL when the bar is
    // not tabbed or its tab window lies in no tabbed bar.
    class CRuzaBaseTabbedBar* GetParentTabbedBar() const;

    BOOL IsDialogControl() const { return m_bIsDlgControl; }
    // The window the bar passes commands, notifications and owner-drawn
    // item messages to: the one set here, else the parent. Kept by the bar:
    // the platform keeps no owner for child windows.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner) { m_hWndOwner = owner != NULL ? owner->GetSafeHwnd() : NULL; }
    const CRect& GetRecentBorderRect() const { return m_rectRecentBorder; }
    CRuzaDockRow* GetDockBarRow() const { return m_pDockBarRow; }
    // The dock manager that lists the bar names its frame here.
    void SetDockSiteFrameWnd(CFrameWnd* frame) { m_pDockSite = frame; }
    // Scratch space of the dock bar row that lays the bar out (dock-bar
    // client coordinates); empty at construction.
    CRect& GetLayoutRect() { return m_rectLayout; }

    // Every bar object of the process, front to back.
    static const CObList& GetControlBarList() { return m_lstControlBars; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnSetIcon(WPARAM wParam, LPARAM lParam);
    // Command update while the bar (and its dock bar) is visible.
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // A tool under the point gives its id + 0x10000, else the bar's id +
    // 0x50000 (0 without an id).
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg void OnSize(UINT type, int cx, int cy);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Keys and mouse messages of the bar and its controls go through the
    // dialog manager (Tab moves between the controls). The platform's
    // window has no such step, so the bar keeps its own.
    BOOL PreTranslateInput(MSG* msg);
    DECLARE_MESSAGE_MAP()

    // Destroys both cached grey icons.
    void ForgetGreyIcons();

    DWORD m_dwEnabledAlignment;  // where the bar may dock
    DWORD m_dwStyle;             // bar style (CBRS_ bits)
    DWORD m_dwControlBarStyle;   // RUZA_BAR_ bits
    BOOL m_bRecentVisibleState;  // read from an archive or the registry
    BOOL m_bIsRestoredFromRegistry;
    CRuzaDockEdge* m_pParentDockBar;
    CRuzaDockRow* m_pDockBarRow;
    CFrameWnd* m_pDockSite;
    // The dock site GetSiteDockManager looked at last, and its manager: a
    // frame's kind never changes, so each site is looked at once.
    CFrameWnd* m_pSiteOfDockManager = NULL;
    CRuzaDockLayout* m_pSiteDockManager = NULL;
    int m_nDockingMode;          // 0: the dock managers' default
    CRect m_rectRecentBorder;
    BOOL m_bIsDlgControl;        // the parent window is a dialog
    BOOL m_bIsMDITabbed;
    HICON m_hGreyIconSmall;      // owned
    HICON m_hGreyIconLarge;      // owned
    HWND m_hWndOwner;            // NULL: the parent
    CRect m_rectLayout;          // a dock bar row's scratch rectangle

private:
    static CObList m_lstControlBars;
    BOOL m_bIsRebarPane = FALSE;
};
