// What a dragged bar or floating frame shows of where it would land: an
// inverted outline on the screen, a tab-shaped outline or a dummy tab over
// a tabbed target, or (smart docking) the smart docking manager's preview.
// The bars it names are docking panes (a tab target a tabbed pane), the
// dummy bar docking's dummy pane.
#pragma once

#include "core/geometry.h"
#include "core/types.h"

#include <vector>

class CWnd;
class CRuzaControlBar;
class CRuzaDockLayout;

class CRuzaDragFrameImpl {
public:
    CRuzaDragFrameImpl() = default;
    // Takes off the screen what is still drawn, gives back the update lock
    // and destroys the dummy bar.
    virtual ~CRuzaDragFrameImpl();
    CRuzaDragFrameImpl(const CRuzaDragFrameImpl&) = delete;
    CRuzaDragFrameImpl& operator=(const CRuzaDragFrameImpl&) = delete;

    // Binds the tracker to the dragged window and finds its dock manager.
    void BindToWindow(CWnd* dragged);
    void Init(CWnd* dragged) { BindToWindow(dragged); }  // the bars' name
    // A new drag: the drag point at the cursor, nothing drawn yet.
    void StartDrawDragFrame();
    // Follows the cursor; force draws before the drag threshold is left.
    void MoveDragFrame(BOOL force = FALSE);
    // Takes the feedback off the screen; reset also ends the tracking.
    void EndDrawDragFrame(BOOL reset = TRUE);
    // One step of the inverted drag rectangle (or the smart preview).
    void DrawOutline(LPCRECT oldRect, LPCRECT newRect, BOOL firstTime, int thickness, int oldThickness);
    void DrawTabOutline(CRuzaControlBar* target, BOOL erase);
    void ShowDummyTab(CRuzaControlBar* target, BOOL firstTime);
    void ShowDummyTabFor(CRuzaControlBar* target);
    // NULL: the tab target.
    void RemoveDummyTab(CRuzaControlBar* target);
    void Reset();

    // The target bars, NULL when none or gone.
    CRuzaControlBar* GetFinalTarget() const { return BarOf(m_hwndFinalTarget); }
    CRuzaControlBar* GetTabTarget() const { return BarOf(m_hwndTabTarget); }
    CRuzaControlBar* GetCurrentTarget() const { return BarOf(m_hwndTarget); }
    CRuzaControlBar* GetDummyBar() const { return m_pWndDummy; }
    // A dummy tab or tab outline shown, or a tab target kept: RemoveDummyTab
    // has something to take away.
    BOOL HasDummyTab() const { return m_nInsertedTabID != -1 || m_hwndTabTarget != NULL; }
    // XOR frames now on the screen, and whether this tracker holds the
    // dock site's update lock.
    size_t GetDrawnFrameCount() const { return m_drawnFrames.size(); }
    BOOL HoldsUpdateLock() const { return m_bLockTaken; }
    BOOL IsTabOutlineDrawn() const { return m_bTabOutlineDrawn; }
    // The tab outline over a bar: the tab, the body and the joint between.
    void GetTabOutlineRects(CRuzaControlBar* target, CRect& tab, CRect& body, CRect& joint) const {
        TabOutlineRects(target, tab, body, joint);
    }

    // Thickness of the outline while it shows a floating and a docked place.
    static constexpr int kFloatingThickness = 4;
    static constexpr int kDockedThickness = 3;

    // The drag point: the cursor where the outline was last placed; the
    // dragged window moves it along as it follows the cursor.
    const CPoint& GetHotPoint() const { return m_ptHot; }
    void SetHotPoint(CPoint point) { m_ptHot = point; }
    // Where the dragged window would float (screen); its owner places it
    // before a drag.
    const CRect& GetDragRect() const { return m_rectDrag; }
    void SetDragRect(const CRect& rect) { m_rectDrag = rect; }
    BOOL IsDragStarted() const { return m_bDragStarted; }
    BOOL IsDockToTab() const { return m_bDockToTab; }
    int GetInsertedTabID() const { return m_nInsertedTabID; }

private:
    CPoint m_ptHot{0, 0};          // drag point: the cursor where the outline was last placed
    CRect m_rectDrag;              // where the dragged window would float (screen)
    CRect m_rectExpectedDocked;    // where it would dock; empty: it would float
    BOOL m_bDockToTab = FALSE;     // the drag ended on a tab preview: attach as a tab
    BOOL m_bDragStarted = FALSE;   // from the first real move to EndDrawDragFrame
    int m_nInsertedTabID = -1;     // -1 none; 1 tab outline; else the dummy tab's index
    int m_nOldThickness = kFloatingThickness;

    struct DrawnFrame {
        CRect rect;
        int thickness;
    };
    static CRuzaControlBar* BarOf(HWND hwnd);
    // The dock manager while its dock site lives.
    CRuzaDockLayout* Manager() const;
    BOOL IsSmart() const;
    BOOL CreateDummyBar();
    // Inverts one frame on the screen and keeps the list of what is drawn.
    void XorFrames(LPCRECT newRect, int thickness, LPCRECT lastRect, int lastThickness);
    void ToggleDrawn(const CRect& rect, int thickness);
    void EraseAllDrawn();
    void ReleaseLock();
    void TabOutlineRects(CRuzaControlBar* target, CRect& tab, CRect& body, CRect& joint) const;

    CRuzaDockLayout* m_pDockManager = nullptr;
    HWND m_hwndDockSite = NULL;
    CWnd* m_pDraggedWnd = nullptr;
    HWND m_hwndDragged = NULL;
    // Targets are kept by handle: they may go between two moves.
    HWND m_hwndFinalTarget = NULL;
    HWND m_hwndTabTarget = NULL;
    HWND m_hwndTarget = NULL;
    BOOL m_bTabOutlineDrawn = FALSE;
    CRuzaControlBar* m_pWndDummy = nullptr;
    BOOL m_bLockTaken = FALSE;
    std::vector<DrawnFrame> m_drawnFrames;
};
