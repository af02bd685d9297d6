// A docking bar whose client area holds the controls of a dialog template;
// its scroll buttons and the mouse wheel move the controls when the bar is
// smaller than the template.
#pragma once

#include "ui/foundation/RuzaVMModeParent.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/docking/RuzaDockingControlBar.h"

class CRuzaDialogBar : public CRuzaDockingControlBar, public CRuzaVMModeParent {
    DECLARE_SERIAL(CRuzaDialogBar)
public:
    CRuzaDialogBar();
    ~CRuzaDialogBar() override;

    // Creates the bar as a docking bar whose client area is the template's:
    // its controls, its font, its dialog-init data, then WM_INITDIALOG.
    // FALSE (no window left) for a missing, truncated or malformed template.
    BOOL Create(LPCTSTR caption, CWnd* parent, BOOL hasCaption, LPCTSTR templateName, UINT style, UINT id,
                DWORD tabbedStyle = 0x20, DWORD barStyle = 0x0F);
    BOOL Create(LPCTSTR caption, CWnd* parent, BOOL hasCaption, UINT templateId, UINT style, UINT id,
                DWORD tabbedStyle = 0x20, DWORD barStyle = 0x0F);
    // The same from template bytes of the given size.
    BOOL CreateIndirect(LPCTSTR caption, CWnd* parent, BOOL hasCaption, const void* dialogTemplate, size_t size,
                        UINT style, UINT id, DWORD tabbedStyle = 0x20, DWORD barStyle = 0x0F);
    using CRuzaDockingControlBar::Create;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DrawBackground(CDC* pDC, CRect rect) override;
    void AdjustScrollRange() override;
    BOOL CanScrollHorz(BOOL towardLeft) const override;
    BOOL CanScrollVert(BOOL towardTop) const override;
    void ScrollClient(UINT code) override;
    CSize GetScrollPosition() const override { return m_scrollPos; }

    virtual void AdjustControlsLayout();
    virtual BOOL IsSpareQuery() const { return FALSE; }  // nothing asks it
    virtual void ScrollBy(CSize delta);

    // A pan from one point to another scrolls a line; overPan gets what
    // could not be scrolled. (Gestures are not delivered on this platform.)
    BOOL OnPanGesture(const CPoint& from, const CPoint& to, CSize& overPan) override;

    void EnableScrolling(BOOL enable) { m_bScrollEnabled = enable; }
    CSize GetScrollRange() const { return m_scrollRange; }
    CSize GetContentSize() const { return m_sizeDefault; }
    CRuzaDlgImpl& GetDlgImpl() { return m_Impl; }
    // The looks and the window base read the style through the bar.
    BOOL IsVisualManagerStyle() const { return m_Impl.IsVisualManagerStyle(); }
    BOOL VMModeForChildren() const override { return IsVisualManagerStyle(); }
    // The bar paints its own background; children must not fill it from
    // the bar.
    BOOL HasOwnBackground() const { return m_bOwnBackground; }
    void SetOwnBackground(BOOL bOwnBackground) { m_bOwnBackground = bOwnBackground; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnWindowPosChanging(WINDOWPOS* pos);
    afx_msg LRESULT OnChangeVisualManager(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Whether a press at the client point belongs to the bar (caption,
    // caption or scroll button) rather than to the dialog.
    BOOL IsBarHit(CPoint client);

    BOOL m_bOwnBackground;
    CRuzaDlgImpl m_Impl;
    BOOL m_bScrollEnabled = TRUE;
    CSize m_scrollPos{0, 0};
    CSize m_scrollRange{0, 0};
    CSize m_sizeDefault{0, 0};   // the template's size; (0, 0): no scrolling
    CSize m_szLine{5, 5};
    BOOL m_bInAdjustScrollRange = FALSE;
    [[maybe_unused]] void* m_pOccDialogInfo = NULL;  // no OLE controls on this platform
    LPCTSTR m_lpszTemplateName = NULL;
    CString m_strTemplateName;
    HFONT m_hFont = NULL;         // the template's font, owned
};
