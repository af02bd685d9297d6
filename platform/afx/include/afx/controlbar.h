// Control bars: windows along the edges of a frame that the frame's layout
// places (WM_SIZEPARENT) and that update their items from the frame's
// command handlers at idle time.
#pragma once

#include "afx/docview.h"

// Bar styles (the window's own style is kept apart).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Toolbar button styles and states.
#define TBBS_BUTTON 0x0000L
#define TBBS_SEPARATOR 0x0001L
#define TBBS_CHECKBOX 0x0002L
#define TBBS_GROUP 0x0004L
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN 0x0008L
#define TBBS_AUTOSIZE 0x0010L
#define TBBS_NOPREFIX 0x0020L
#define TBBS_CHECKED 0x00010000L
#define TBBS_PRESSED 0x00020000L
#define TBBS_DISABLED 0x00040000L
#define TBBS_HIDDEN 0x00080000L
#define TBBS_INDETERMINATE 0x00100000L
#define TBBS_WRAPPED 0x00200000L
#define TBBS_ELLIPSES 0x00400000L
#define TBBS_MARKED 0x00800000L

// Layout modes of CalcDynamicLayout.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD dwStyle);
    // Space kept free inside the bar's edge lines.
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
    int GetCount() const;
    BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
    virtual BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
    // The frame whose layout holds the bar.
    CFrameWnd* GetDockingFrame() const { return GetParentFrame(); }

    // The size the bar wants: with bStretch the full length along it
    // (32767), otherwise nothing; the thickness is the derived bar's.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // LM_ modes; the base asks CalcFixedLayout.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // The client rectangle without the edge lines and the borders.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    // Updates the bar's items from pTarget's command handlers.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // Paints the bar's face; the base paints nothing inside the edges.
    virtual void DoPaint(CDC* pDC);
    // The edge lines of CBRS_BORDER_* (a highlight inside each with
    // CBRS_BORDER_3D); rect shrinks by them.
    virtual void DrawBorders(CDC* pDC, CRect& rect);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    BOOL m_bAutoDelete = FALSE;  // delete the object with its window

protected:
    // Creates the bar's window: bar style bits from dwStyle, the rest as
    // the window's style.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    int m_cxLeftBorder = 0;
    int m_cxRightBorder = 0;
    int m_cyTopBorder = 0;
    int m_cyBottomBorder = 0;
    DWORD m_dwStyle = 0;  // CBRS_ bits
    int m_nCount = 0;     // items of the bar

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
