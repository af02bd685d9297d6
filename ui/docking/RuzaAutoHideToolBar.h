// The bar along a frame edge that holds the button of one auto-hidden
// docking bar. Resting the mouse on the button slides the bar out; a
// click gives the bar the focus. Toolbars of bars that were tabbed
// together form a group in their auto-hide dock bar's row.
#pragma once

#include "core/collections.h"
#include "ui/toolbars/RuzaControlBar.h"

#include <atomic>

class CRuzaAutoHideButton;
class CRuzaDockingControlBar;

class CRuzaAutoHideToolBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaAutoHideToolBar)
public:
    CRuzaAutoHideToolBar();
    // Kills a running hover timer and deletes the buttons.
    ~CRuzaAutoHideToolBar() override;

    // Left out of the bars menu and without a position menu.
    BOOL IsListedInBarsMenu() const override { return FALSE; }
    BOOL OnShowPositionMenu(CPoint) override { return FALSE; }
    // Every button's size in turn (the last wins); the window takes it.
    CSize CalcSize(int length, BOOL mode) override;
    // The window's current size.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void DoPaint(CDC* pDC) override;
    // The toolbar's active-in-group flag: becoming active makes every other
    // toolbar of its group inactive and re-arranges the row.
    void SetBarFlag(BOOL active) override;

    // A button for the docking bar at that edge; NULL when the window is no
    // docking bar or no button could be made.
    CRuzaAutoHideButton* AddAutoHideWindow(CWnd* bar, DWORD alignment);
    // Deletes the bar's button; without buttons the toolbar leaves its dock
    // bar and destroys its window (and so itself). FALSE when no button
    // stands for the bar.
    BOOL RemoveAutoHideWindow(CRuzaDockingControlBar* bar);
    // Shows or hides the bar's button; FALSE when it has none.
    BOOL ShowAutoHideWindow(CRuzaDockingControlBar* bar, BOOL show);
    // Shown while a button is visible, hidden when none is.
    void UpdateVisibleState();
    // Every button's bar leaves auto-hide mode (as a tab of firstInGroup
    // when given).
    void UnSetAutoHideMode(CRuzaDockingControlBar* firstInGroup);
    // The visibility a restored layout gives the toolbar.
    void SetRecentVisibleState(BOOL visible) { m_bRecentVisibleState = visible; }
    int GetVisibleCount() const;
    CRuzaAutoHideButton* FindButton(const CRuzaDockingControlBar* bar) const;
    // The first visible button containing the client point.
    CRuzaAutoHideButton* ButtonFromPoint(CPoint point) const;
    CRuzaDockingControlBar* GetFirstDockingBar() const;
    void CleanUpButtons();

    const CObList& GetButtons() const { return m_lstButtons; }
    CRuzaAutoHideButton* GetHighlightedButton() const { return m_pHighlightedButton; }
    BOOL IsSlidePending() const { return m_bReadyToSlide; }
    BOOL IsHoverTimerRunning() const { return m_nHoverTimer != 0; }

    // Changes whenever an auto-hide toolbar is made, sized, shown, hidden,
    // restyled or destroyed: what a button keeps of its row's thickness
    // holds while it stays the same.
    static UINT GetSizeStamp() { return s_nSizeStamp.load(std::memory_order_relaxed); }

    // The class of the buttons the toolbar makes.
    static CRuntimeClass* m_pAutoHideButtonRTC;
    // How long (ms) the mouse rests on a button before its bar slides out.
    static UINT m_nShowAHWndDelay;
    static constexpr UINT_PTR kTimerHover = 1;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnNcDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnStyleChanged(int type, LPSTYLESTRUCT style);
    DECLARE_MESSAGE_MAP()

private:
    void KillHoverTimer();
    // The look is one of the layer's own.
    static BOOL IsOwnLook();
    // Whether lighting the button up or down may change what is drawn
    // (FALSE for none).
    BOOL IsHighlightDrawn(const CRuzaAutoHideButton* button) const;
    // Auto-hide on click: slides the button's bar out or in.
    BOOL ToggleOnClick(CRuzaAutoHideButton* button);

    CObList m_lstButtons;
    void* m_pReserved;
    CRuzaAutoHideButton* m_pHighlightedButton;
    BOOL m_bReadyToSlide;
    UINT_PTR m_nHoverTimer;
    BOOL m_bResetSizes;
    BOOL m_bTracked;

    static void BumpSizeStamp() { s_nSizeStamp.fetch_add(1, std::memory_order_relaxed); }
    static std::atomic<UINT> s_nSizeStamp;
};
