// The floating frame that holds one bar (or, as a multi mini frame,
// several). Every mini frame with a window is in one global list.
#pragma once

#include "core/archive.h"
#include "core/collections.h"
#include "afx/wnd.h"

class CRuzaBaseControlBar;
class CRuzaDockManager;

class CRuzaMiniFrameWnd : public CWnd {
    DECLARE_SERIAL(CRuzaMiniFrameWnd)
public:
    CRuzaMiniFrameWnd();
    ~CRuzaMiniFrameWnd() override;

    virtual int GetCaptionHeight() const { return m_nCaptionHeight; }
    int GetMode() const { return m_nMode; }
    // The hosted bar may be attached to another bar as a tab.
    virtual BOOL CanBeTabbed() const;
    virtual int GetControlBarCount() const;
    virtual int GetVisibleBarCount() const;
    // The bar the frame holds.
    virtual CRuzaBaseControlBar* GetControlBar() const { return m_pHostedBar; }
    // The first visible bar the frame holds.
    virtual CRuzaBaseControlBar* GetFirstVisibleBar() const;
    // 3 pixels on each side around a toolbar, 4 around other bars.
    virtual void GetBorderSize(CRect& rect) const;
    // The caption in window coordinates, inside the border.
    virtual void GetCaptionRect(CRect& rect) const;
    // The caption height from the caption font and the look's button
    // extra; the minimum size follows it.
    virtual void CalcCaptionHeight();

    // The hosted bar fills the client area.
    virtual void AdjustLayout();
    // The hosted bar lays itself out, then the frame fits it.
    virtual void RecalcLayout();
    // The frame's client area takes the hosted bar's size.
    virtual void SizeToContent();

    // A popup window owned by parent (the dock site frame).
    virtual BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0);
    using CWnd::Create;
    // Hosts the bar: the frame takes its title and joins the map of
    // floating bars.
    virtual void AddControlBar(CRuzaBaseControlBar* bar);
    // Lets the bar go. An emptied frame is destroyed now (destroyWhenEmpty)
    // or, on RUZAMSG_CHECKEMPTYMINIFRAME, hidden (hideWhenEmpty) or
    // destroyed.
    virtual BOOL RemoveControlBar(CRuzaBaseControlBar* bar, BOOL destroyWhenEmpty = FALSE,
                                  BOOL hideWhenEmpty = FALSE);
    // Captures the mouse and drags the frame with it.
    virtual void EnterDragMode(HWND companion = NULL);
    virtual void SetDragMode(BOOL on);
    // Asks the dock manager again after delay ms (0 stops asking).
    void SetDockCheckTimer(UINT delay);
    BOOL IsInDragMode() const { return m_bCaptured; }
    // The owner frame may veto closing; TRUE without one.
    virtual BOOL CanClose() const;
    // Hides the frame, then its bar.
    virtual void CloseMiniFrame();
    // Docks the hosted bar back where it was docked last.
    virtual void DockToRecentPos();

    // The map of floating bars, by control id.
    static BOOL UpdateBarMap(CRuzaBaseControlBar* bar, BOOL add);
    static CRuzaBaseControlBar* FindFloatingBarByID(UINT id);

    // Where the drag last saw the cursor (screen).
    CPoint m_dragFrameImplPoint;
    BOOL m_bPinned;              // the pin (roll-up) state
    BOOL m_bDragStartedFromBar;  // the hosted bar handed its drag over
    CRect m_rectRecentFloatingRect;
    // The frame deletes itself with its window: set by the layer's code
    // that makes it with new (a bar floating, a layout loading).
    BOOL m_bAutoDelete = FALSE;

    // Redraws (frame, erase, children, at once) every mini frame.
    static void RedrawAll();

    CRuzaDockManager* m_pDockManager;  // NULL unless set
    HWND m_hWndOwner;                   // the window stored as owner
    int m_nMode;                        // 1 and 2 select the special border colours
    CRuzaBaseControlBar* m_pHostedBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // The client area lies inside the border, below the caption.
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hit, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnCheckEmptyMiniFrame(WPARAM, LPARAM);
    void PostNcDestroy() override {
        if (m_bAutoDelete)
            delete this;
    }
    DECLARE_MESSAGE_MAP()

    // Tells the dock manager that the frame moves; TRUE: keep floating.
    BOOL NotifyMoveToFrame();
    // Ends the drag: capture released, drag mode off.
    void LeaveDragMode();

    int m_nCaptionHeight;
    CSize m_sizeMinSize;  // caption height + 15 both ways
    BOOL m_bIsToolbar;    // the frame holds (or will hold) a toolbar
    BOOL m_bCaptured;     // drag mode: the frame holds the capture
    BOOL m_bHideWhenEmpty;
    HWND m_hwndDragCompanion;

private:
    static CList<HWND, HWND> m_lstFrames;
    static CMap<UINT, UINT, HWND, HWND> m_mapFloatingBars;
};
extern UINT RUZAMSG_CHECKEMPTYMINIFRAME;
