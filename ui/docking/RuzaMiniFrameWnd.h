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

    // The bar the frame holds.
    virtual CRuzaBaseControlBar* GetControlBar() const { return m_pHostedBar; }
    // The first visible bar the frame holds.
    virtual CRuzaBaseControlBar* GetFirstVisibleBar() const;
    // The hosted bar may be attached to another bar as a tab.
    virtual BOOL CanBeTabbed() const;

    // Redraws (frame, erase, children, at once) every mini frame.
    static void RedrawAll();

    CRuzaDockManager* m_pDockManager;  // NULL unless set
    HWND m_hWndOwner;                   // the window stored as owner
    int m_nMode;                        // 1 and 2 select the special border colours
    CRuzaBaseControlBar* m_pHostedBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static CList<HWND, HWND> m_lstFrames;
};
