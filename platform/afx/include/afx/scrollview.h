// A view larger than its window, with its scroll bars.
#pragma once

#include "afx/docview.h"

// The view's scroll bars (its own, or the controls GetScrollBarCtrl names)
// hold the scroll position in device units; OnPrepareDC moves the origin
// of the DC that OnDraw gets by it. A bar shows only while the total size
// is larger than the client area.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    static const SIZE sizeDefault;

    // Sizes in logical units of the mapping mode. The page defaults to a
    // tenth of the total, the line to a tenth of the page.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;        // logical units
    CPoint GetDeviceScrollPosition() const;  // device units
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    void ScrollToPosition(POINT pt);         // logical units
    // Scrolls so that a client point comes to the middle of the client area.
    void CenterOnPoint(CPoint ptCenter);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    int m_nMapMode = 0;  // 0 until SetScrollSizes
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate = FALSE;
    int m_nWheelRest = 0;  // wheel delta times lines not yet scrolled

    // Shows, hides and sets the bars for the total size and the client area.
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);
    // The client size the view would have without its own bars, and the
    // size the bars take.
    void GetTrueClientSize(CSize& size, CSize& sizeSb) const;
    CSize DeviceLimit();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
