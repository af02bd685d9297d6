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
    DECLARE_MESSAGE_MAP()

    int m_nCaptionHeight;
    CSize m_sizeMinSize;  // caption height + 15 both ways
    BOOL m_bIsToolbar;    // the frame holds (or will hold) a toolbar

private:
    static CList<HWND, HWND> m_lstFrames;
};
