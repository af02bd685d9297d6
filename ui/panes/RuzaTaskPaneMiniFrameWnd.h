// The floating frame of a tasks pane: back, forward and pages buttons in its
// caption.
#pragma once

#include "ui/docking/RuzaMiniFrameWnd.h"

class CRuzaTaskPaneMiniFrameWnd : public CRuzaMiniFrameWnd {
    DECLARE_SERIAL(CRuzaTaskPaneMiniFrameWnd)
public:
    CRuzaTaskPaneMiniFrameWnd() = default;
    ~CRuzaTaskPaneMiniFrameWnd() override = default;

    // The base buttons for flags 1, 2, 4 and 8; back, forward and the pages
    // menu always (0x10 adds nothing); the stored set is flags | 0x70.
    void SetCaptionButtons(DWORD flags) override;
    void GetBorderSize(CRect& rect) const override { rect.SetRect(3, 3, 3, 3); }
    // Every button drawn as on an inactive caption.
    void DrawCaptionButtons(CDC* pDC) override;
    void OnPressButton(UINT hit) override;
    // 23 and 24 left-aligned, 25 a menu button; all at the front.
    void AddButton(UINT hit) override;
    void OnTrackCaptionButtons(CPoint screen) override;
    void StopCaptionButtonsTracking() override;
    BOOL IsPagesMenuShown() const { return m_bMenuBtnPressed; }

    static constexpr UINT kHitBack = 23;
    static constexpr UINT kHitForward = 24;
    static constexpr UINT kHitPages = 25;

protected:
    afx_msg void OnNcPaint();
    afx_msg BOOL OnNeedTipText(UINT id, NMHDR* nmhdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bMenuBtnPressed = FALSE;
};
