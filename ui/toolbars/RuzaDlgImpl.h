// What every dialog, property page and property sheet of the layer embeds:
// visual-manager drawing of the children (they are subclassed by window
// class name), control colours, glass margins, backstage mode, the layout
// object with its size grip, and the saved window placement.
#pragma once

#include "afx/afx.h"
#include "user/dwmapi.h"

#include <functional>

class CRuzaControlsLayout;
class CRuzaFrameCaptionButton;
class CRuzaPopupMenu;
class CRuzaShadowManager;

class CRuzaDlgImpl {
public:
    explicit CRuzaDlgImpl(CWnd& owner);
    virtual ~CRuzaDlgImpl();
    CRuzaDlgImpl(const CRuzaDlgImpl&) = delete;
    CRuzaDlgImpl& operator=(const CRuzaDlgImpl&) = delete;

    // ---- visual-manager style, colours, glass, backstage
    void EnableVisualManagerStyle(BOOL enable, BOOL ncArea = FALSE, const CList<UINT>* excluded = nullptr);
    // NULL: not handled; the owner uses the platform's colours.
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    // Whether the control is a static showing text: icons and the other
    // types with both low style bits set need a real brush.
    static BOOL IsTextStatic(CWnd* control);
    BOOL EnableAero(MARGINS& margins);
    BOOL HasAeroMargins() const;
    void ClearAeroAreas(CDC* dc);
    void OnDWMCompositionChanged();
    void EnableBackstageMode();
    // Text statics drawn over a hollow brush (TRUE) or the dialog's brush.
    void EnableTransparentStaticCtrls(BOOL enable) { m_bTransparentStaticCtrls = enable; }
    void OnChangeVisualManager();
    // The owner's WM_DESTROY part: deletes the wrappers, saves the placement.
    void ClearOwnedWrappers();

    // ---- layout, size grip and placement
    void EnableLayout(BOOL enable, CRuntimeClass* layoutClass, BOOL sizeGrip);
    int OnCreate();
    void AdjustControlsLayout();
    void DrawResizeBox(CDC* dc);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    // 0: the owner's default hit test decides.
    LRESULT OnNcHitTest(CPoint screen);
    BOOL GetPlacementStorageKey(LPCTSTR section, CString& key);
    BOOL LoadPlacement(LPCTSTR section = nullptr);
    BOOL SavePlacement(LPCTSTR section = nullptr);
    BOOL SetWindowPlacement(WINDOWPLACEMENT& placement);

    // ---- the popup menu shown from a dialog (one per process)
    // Registers the menu shown from this owner; NULL forgets it.
    void SetActiveMenu(CRuzaPopupMenu* menu);
    // The registered menu while its window lives, else NULL.
    static CRuzaPopupMenu* GetActiveMenu();
    // The impl on whose behalf presses outside the dialog close the menu.
    static CRuzaDlgImpl* GetHookOwner() { return s_pHookOwner; }
    // The thread mouse hook installed while a menu is shown; NULL.
    static HHOOK GetMouseHook() { return s_hookMouse; }
    // A press at a screen point while a menu is shown: closes the menu when
    // the press is outside it or on its shadow. TRUE: swallow the press.
    BOOL ProcessMouseClick(CPoint screen);
    // A move at a screen point: TRUE (swallow) while a menu is shown and the
    // point is over neither the menu nor a bar of its chain.
    BOOL ProcessMouseMove(CPoint screen);
    // Presses in other windows of the thread close the menu too.
    static LRESULT CALLBACK DialogMouseHookProc(int code, WPARAM wParam, LPARAM lParam);
    // TRUE: the message is consumed. Alt and its key-up while a menu is
    // shown, Home and Escape of a backstage page, the system menu of a drawn
    // caption on a right click, the wheel forwarded to the window under the
    // cursor.
    BOOL PreTranslateMessage(MSG* msg);
    // Accelerator commands: counted, held back while a menu is shown, user
    // tools. TRUE: handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    // ---- queries and the few settings owners change
    BOOL IsVisualManagerStyle() const { return m_bVisualManagerStyle; }
    BOOL IsVisualManagerNCArea() const { return m_bVisualManagerNCArea; }
    BOOL IsBackstageMode() const { return m_bBackstageMode; }
    BOOL IsWhiteBackground() const { return m_bIsWhiteBackground; }
    void SetWhiteBackground(BOOL white) { m_bIsWhiteBackground = white; }
    BOOL IsDragClientArea() const { return m_bDragClientArea; }
    void SetDragClientArea(BOOL drag) { m_bDragClientArea = drag; }
    void SetBorderAndCaption(BOOL hadBorder, BOOL hasCaption) {
        m_bHadBorder = hadBorder;
        m_bHasCaption = hasCaption;
    }
    const MARGINS& GetAeroMargins() const { return m_AeroMargins; }
    CRuzaControlsLayout* GetLayout() const { return m_pLayout; }
    CRect GetSizeGripRect() const { return m_rectResizeBox; }
    CSize GetMinTrackSize() const { return CSize(m_MinSize.x, m_MinSize.y); }
    void SetMinTrackSize(const CSize& size) { m_MinSize = POINT{size.cx, size.cy}; }
    BOOL IsSavePlacement() const { return m_bSavePlacement; }
    void SetSavePlacement(BOOL save) { m_bSavePlacement = save; }
    BOOL IsPlacementRestored() const { return m_bWindowPosChanged; }
    INT_PTR GetOwnedWrapperCount() const { return m_arSubclassedCtrls.GetSize(); }
    CRuzaShadowManager* GetShadow() const { return m_pShadow; }
    // Children of this window class are never subclassed or styled.
    void ExcludeClassName(const CString& className) { m_lstNonSubclassedItems.AddTail(className); }
    // ---- the caption and frame drawn by the visual manager
    BOOL IsOwnerDrawCaption() const;
    int GetCaptionHeight() const;
    CRect GetCaptionRect() const;
    BOOL OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    BOOL OnNcPaint();
    void UpdateCaption();
    void UpdateCaptionButtons();
    void OnNcMouseMove(UINT hit, CPoint screen);
    void OnMouseMove(CPoint client);
    void OnLButtonDown(CPoint client);
    void OnLButtonUp(CPoint client);
    // A press, double click or release on one of the caption buttons outside
    // the client area; TRUE when a caption button took it (no default).
    BOOL OnNcLButtonDown(UINT hit, CPoint screen);
    BOOL OnNcLButtonUp(UINT hit, CPoint screen);
    CRuzaFrameCaptionButton* FindCaptionButton(UINT hit) const;
    void OnTrackCaptionButtons(CPoint screen);
    void StopCaptionButtonsTracking();
    void RedrawCaptionButton(CRuzaFrameCaptionButton* button);
    void OnSysCommand(UINT id);
    // active may be cleared for a disabled owner.
    void OnNcActivate(BOOL& active);
    void OnActivate(UINT state, CWnd* other);
    void UpdateShadow(BOOL active);
    BOOL UpdateWindowRegion(WINDOWPOS* pos);
    const CObList& GetCaptionButtons() const { return m_lstCaptionSysButtons; }
    UINT GetHotCaptionButton() const { return m_nHotSysButton; }
    UINT GetPressedCaptionButton() const { return m_nHitSysButton; }

private:
    CWnd* CreateWrapperFor(HWND child) const;
    BOOL IsExcludedId(UINT id, const CList<UINT>* extra) const;
    BOOL IsExcludedClass(const CString& strClass) const;
    HBRUSH DialogBackgroundBrush();
    void ForEachMarginStrip(const CRect& client, const std::function<void(const CRect&)>& strip) const;
    void RedrawOwner();
    void RedrawFrame();
    void SetMaximizedArea(MINMAXINFO* info);
    void RestorePlatformFrame(const CRect& rect, BOOL maximized);
    void TakeOverFrame(BOOL maximized);
    void DeleteCaptionButtons();
    CPoint ToCaptionPoint(CPoint client) const;
    void UpdateShadowState();
    BOOL ReadPlacement(LPCTSTR section, WINDOWPLACEMENT& placement);
    BOOL PreTranslateKeyDown(const MSG* msg);
    BOOL PreTranslateMenuKey(const MSG* msg, CRuzaPopupMenu* menu);
    BOOL PreTranslateButton(const MSG* msg, BOOL nonClient);
    // The press hit outside the menu: the button that opened it, or the
    // parent menu of a sub-menu, may take it. -1: go on closing.
    int ProcessClickOnParent(CPoint screen, CRuzaPopupMenu* menu);
    void CloseMenuAndFocusOwner(CRuzaPopupMenu* menu);
    BOOL PreTranslateNcRButtonUp(const MSG* msg);
    BOOL PreTranslateMouseWheel(const MSG* msg);

    CWnd& m_Dlg;
    BOOL m_bVisualManagerStyle;
    BOOL m_bVisualManagerNCArea;
    CArray<CWnd*, CWnd*> m_arSubclassedCtrls;
    MARGINS m_AeroMargins;
    BOOL m_bTransparentStaticCtrls;
    CObList m_lstCaptionSysButtons;  // CRuzaFrameCaptionButton*, owned
    UINT m_nHotSysButton;
    UINT m_nHitSysButton;
    CRect m_rectRedraw;  // empty: the whole non-client area
    BOOL m_bWindowRegionGuard;
    BOOL m_bHasRegion;
    BOOL m_bHadBorder;
    BOOL m_bHasCaption;
    BOOL m_bIsWhiteBackground;
    BOOL m_bDragClientArea;
    CList<UINT> m_lstNonSubclassedItems_Ids;
    CStringList m_lstNonSubclassedItems;
    CRuzaControlsLayout* m_pLayout;
    POINT m_MinSize;
    CRect m_rectResizeBox;
    BOOL m_bResizeBox;
    BOOL m_bBackstageMode;
    BOOL m_bSavePlacement;
    BOOL m_bWindowPosChanged;
    CRuzaShadowManager* m_pShadow;

    static CRuzaPopupMenu* s_pActiveMenu;
    static HWND s_hwndActiveMenu;
    static CRuzaDlgImpl* s_pHookOwner;
    static HHOOK s_hookMouse;
    // Set while a stored placement is applied: showing the window then
    // sends WM_SHOWWINDOW again, which must not restore once more.
    BOOL m_bApplyingPlacement = FALSE;
};
