// The overrides the toolbar buttons hosting a control window (the combo box
// and the edit box) declare alike, in the base's slot order; each macro
// stands in such a button's class body.
#pragma once

// Storing, copying, drawing, sizing, clicking and the new parent.
#define RUZA_TOOLBAR_CTRL_BUTTON_DRAW_OVERRIDES                                                                      \
    void Serialize(CArchive& ar) override;                                                                          \
    void CopyFrom(const CRuzaToolbarButton& src) override;                                                          \
    void OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages* images, BOOL horz = TRUE, BOOL customizeMode = FALSE, \
                BOOL highlight = FALSE, BOOL drawBorder = TRUE, BOOL grayDisabledButtons = TRUE) override;           \
    CSize OnCalculateSize(CDC* pDC, const CSize& defaultSize, BOOL horz) override;                                  \
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;                                                          \
    void OnChangeParentWnd(CWnd* pWndParent) override;

// The hosted window: moved and sized with the button, its handle and
// notifications, the customize page and its colours.
#define RUZA_TOOLBAR_CTRL_BUTTON_WINDOW_OVERRIDES            \
    void OnMove() override;                                 \
    void OnSize(int iSize) override;                        \
    HWND GetHwnd() override;                                \
    BOOL CanBeStretched() const override { return TRUE; }   \
    BOOL NotifyCommand(int iNotifyCode) override;           \
    void OnAddToCustomizePage() override;                   \
    HBRUSH OnCtlColor(CDC* pDC, UINT nCtlColor) override;
