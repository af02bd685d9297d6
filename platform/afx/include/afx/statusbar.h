// The status bar: a row of panes along the bottom of a frame. The first
// ID_SEPARATOR pane is the message pane (the bar's window text, where the
// frame's prompts go); the others show the strings of their ids, as the
// key indicators "CAP", "NUM" and "SCRL" do, and follow the frame's update
// handlers (disabled: blank; checked: raised).
#pragma once

#include "afx/controlbar.h"

#include <vector>

// Pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);
    // The control style has nothing to choose here.
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                          UINT nID = AFX_IDW_STATUS_BAR);

    // One pane per id: ID_SEPARATOR panes are empty (the first of them, at
    // index 0, stretches and has no border); the others show their id's
    // string, as wide as it. FALSE for a null array with a count, a
    // negative count, or an id without a string (its pane stays, empty).
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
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
    // cxWidth is the width of the pane's text; bad indexes are ignored.
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    // The height of a line of the bar's font with the pane borders.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

protected:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = 0;
        int cxText = 0;
        CString strText;
    };
    BOOL IsValidIndex(int nIndex) const { return nIndex >= 0 && (size_t)nIndex < m_panes.size(); }
    int TextWidth(LPCTSTR lpszText) const;
    // The pane rectangles in client coordinates, for the current width.
    std::vector<CRect> PaneRects() const;

    std::vector<Pane> m_panes;
    HFONT m_hFont = nullptr;  // set by WM_SETFONT, not owned; NULL: the GUI font

    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
