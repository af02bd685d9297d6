// The small popup frame in which a drop-down toolbar button shows its
// group: a toolbar of the source bar's own buttons and images, owned by
// neither. The frame closes when a command is chosen, the mouse is released
// outside it, the application loses activation, or the source bar goes or
// changes its buttons.
#pragma once

#include "afx/docview.h"
#include "ui/toolbars/RuzaDropDownToolBar.h"

#include <vector>

class CRuzaDropDownToolbarButton;

class CRuzaDropDownFrame : public CMiniFrameWnd {
    DECLARE_SERIAL(CRuzaDropDownFrame)
    friend class CRuzaDropDownToolbarButton;

public:
    CRuzaDropDownFrame();
    // Empties the shown toolbar without deleting the source bar's buttons.
    ~CRuzaDropDownFrame() override;

    // Shows the frame at (x, y) in screen coordinates (both -1: 5 pixels
    // right of and below the parent's client top-left), without taking the
    // activation.
    BOOL Create(CWnd* parent, int x, int y, CRuzaToolBar* source);
    // Sizes the frame to its toolbar and keeps it inside the work area.
    void RecalcLayout(BOOL notify = TRUE) override;

    CRuzaDropDownToolbarButton* GetParentButton() const { return m_pParentBtn; }
    CRuzaDropDownToolBar& GetToolBar() { return m_wndToolBar; }
    CRuzaToolBar* GetSourceToolBar() const { return m_pWndOriginToolbar; }

    // Closes every open frame that shows the bar's buttons: the bar goes
    // or its button list changes.
    static void CloseFramesShowing(const CRuzaToolBar* source);
    // Every open frame, in opening order.
    static const std::vector<CRuzaDropDownFrame*>& GetOpenFrames();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* desktop, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    // What the shown toolbar's layout changes on a shared button, put back
    // when the frame goes.
    struct SavedButton {
        CRuzaToolbarButton* button;
        CRect rect;
        BOOL hidden;
        BOOL wrap;
        BOOL horz;
        BOOL textFits;
        BOOL pressed;
    };
    void ShareSourceButtons();
    void GiveBackSourceButtons();

    // ------------------------------------------------------------ fields (declared order)
    CRuzaDropDownToolbarButton* m_pParentBtn;
    CRuzaDropDownToolBar m_wndToolBar;
    CRuzaToolBar* m_pWndOriginToolbar;
    int m_x;
    int m_y;
    BOOL m_bAutoDestroyToolBar;
    CString m_strCaption;

    std::vector<SavedButton> m_savedButtons;
    BOOL m_bInLayout = FALSE;
};
