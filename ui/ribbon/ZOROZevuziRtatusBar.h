// The ribbon-style status bar.
#pragma once

#include "ui/ribbon/RuzaRibbonBar.h"

class CZOROZevuziRtatusBar : public CRuzaRibbonBar {
    DECLARE_DYNCREATE(CZOROZevuziRtatusBar)
public:
    CZOROZevuziRtatusBar() = default;
    ~CZOROZevuziRtatusBar() override = default;

    // What the looks read for the bar's back
    // The part of the bar at its right end drawn with the extended back,
    // in client coordinates; FALSE when there is none (until an owner
    // gives it a width).
    virtual BOOL GetExtendedArea(CRect& rect) const {
        rect.SetRectEmpty();
        if (m_cxExtendedArea <= 0 || GetSafeHwnd() == NULL) return FALSE;
        GetClientRect(rect);
        rect.left = rect.right - m_cxExtendedArea < rect.left ? rect.left : rect.right - m_cxExtendedArea;
        return !rect.IsRectEmpty();
    }
    void SetExtendedAreaWidth(int cx) { m_cxExtendedArea = cx > 0 ? cx : 0; }
    // Set when the bar's height already includes the frame's bottom
    // border: the looks do not lengthen it into that border.
    BOOL IsBottomFrame() const { return m_bBottomFrame; }
    void SetBottomFrame(BOOL bottomFrame) { m_bBottomFrame = bottomFrame; }
    void FrameRibbonSetBottomFrame(BOOL bottomFrame) override {
        bottomFrame = bottomFrame ? TRUE : FALSE;
        if (bottomFrame == m_bBottomFrame) return;
        m_bBottomFrame = bottomFrame;
        if (GetSafeHwnd() != NULL) RecalcLayout();
    }

private:
    int m_cxExtendedArea = 0;
    BOOL m_bBottomFrame = FALSE;
};
