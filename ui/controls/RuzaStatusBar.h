// The status bar of the layer: a control bar of panes along the frame's
// bottom. Panes come from indicator ids: the first ID_SEPARATOR pane is the
// message pane (the bar's window text, where the frame's prompts go) and
// takes the room left; the others show their id's string and follow the
// frame's update handlers (disabled: blank; checked: raised). A size grip
// at the right end sizes the frame while it is not maximized. The look
// draws the background, the pane borders, the text colour and the grip.
#pragma once

#include "afx/statusbar.h"
#include "ui/toolbars/RuzaControlBar.h"

#include <vector>

// Status bar control style: the bar shows a size grip.
#ifndef SBARS_SIZEGRIP
#define SBARS_SIZEGRIP 0x0100
#endif

// One pane of a status bar as the visual manager reads it.
struct RUZA_STATUSBAR_PANE {
    DWORD dwStyle = 0;
    COLORREF clrText = (COLORREF)-1;  // -1: the default
    UINT nID = 0;
    int cxText = 0;  // the width of the pane's text area
    CString strText;
};

class CRuzaStatusBar : public CRuzaControlBar {
    DECLARE_DYNCREATE(CRuzaStatusBar)
public:
    CRuzaStatusBar();
    ~CRuzaStatusBar() override;

    // Pane style bit: the pane is disabled (shows nothing).
    static constexpr DWORD kPaneDisabled = SBPS_DISABLED;

    // The bar at the frame's edge (CBRS_BOTTOM), id AFX_IDW_STATUS_BAR by
    // default; in a frame of the layer it joins the frame's bars, laid out
    // outside the docked ones. The control style SBARS_SIZEGRIP gives it
    // the size grip.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = SBARS_SIZEGRIP,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    using CRuzaControlBar::Create;
    using CRuzaControlBar::CreateEx;

    // One pane per id. ID_SEPARATOR panes are empty (the first of them
    // stretches and has no border); the others show their id's string, as
    // wide as it. FALSE for a null array with a count, a negative count,
    // or an id without a string (its pane stays, empty).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return (int)m_panes.size(); }
    // -1 for an id no pane has.
    int CommandToIndex(UINT nIDFind) const;
    // A bad index gives 0, an empty rectangle, an empty text, zeros.
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
    // FALSE for a bad index or a null text.
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    // cxWidth: the width of the pane's text area; bad indexes are ignored.
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    int GetPaneWidth(int nIndex) const;
    void SetPaneWidth(int nIndex, int cx);
    // The pane's text colour (-1: the look's).
    void SetPaneTextColor(int nIndex, COLORREF clrText = (COLORREF)-1, BOOL bUpdate = TRUE);
    COLORREF GetPaneTextColor(int nIndex) const;
    // What the look reads of a pane; NULL for a bad index.
    const RUZA_STATUSBAR_PANE* GetPane(int nIndex) const;

    // The size grip: shown with SBARS_SIZEGRIP while the frame is neither
    // maximized nor minimized; empty otherwise.
    BOOL HasSizeGrip() const { return m_bSizeGrip; }
    CRect GetSizeGripRect() const;

    // The height of a line of the bar's font with the pane borders; the
    // width asked for (stretched: the longest there is).
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL IsResizable() const override { return FALSE; }
    BOOL CanFloat() const override { return FALSE; }
    BOOL IsListedInBarsMenu() const override { return FALSE; }
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    // What the looks read for the bar's back and borders
    // The part of the bar at its right end that the look paints with its
    // extended back, in client coordinates; FALSE when the bar has none.
    // None until an owner gives it a width.
    virtual BOOL GetExtendedArea(CRect& rect) const;
    // The extended area's width from the bar's right edge; 0 removes it.
    void SetExtendedAreaWidth(int cx);
    int GetExtendedAreaWidth() const { return m_cxExtendedArea; }
    // While set, the looks draw no border around the stretching pane.
    void SetStretchPaneBorderHidden(BOOL hidden) { m_bStretchPaneBorderHidden = hidden; }
    BOOL IsStretchPaneBorderHidden() const { return m_bStretchPaneBorderHidden; }

protected:
    BOOL IsValidIndex(int nIndex) const { return nIndex >= 0 && (size_t)nIndex < m_panes.size(); }
    int TextWidth(LPCTSTR lpszText) const;
    // The pane rectangles in client coordinates, for the current width.
    std::vector<CRect> PaneRects() const;
    void InvalidatePane(int nIndex);
    // The frame whose size the grip changes.
    CWnd* GripFrame() const;

    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<RUZA_STATUSBAR_PANE> m_panes;
    HFONT m_hPaneFont = NULL;  // set by WM_SETFONT, not owned; NULL: the bar's font
    BOOL m_bSizeGrip = FALSE;
    int m_cxExtendedArea = 0;
    BOOL m_bStretchPaneBorderHidden = FALSE;
};
