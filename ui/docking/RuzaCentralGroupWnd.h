// The window of the smart-docking central group: the diamond base and the
// group's five markers.
#pragma once

#include "afx/wnd.h"
#include "gdi/afxgdi.h"
#include "ui/docking/RuzaMarkerBmpWnd.h"

class CRuzaSDCentralGroup;

class CRuzaCentralGroupWnd : public CWnd {
public:
    CRuzaCentralGroupWnd();
    ~CRuzaCentralGroupWnd() override = default;

    // Shows the hidden window as ShowWindow(SW_SHOWNOACTIVATE) would, but
    // over the picture its surface keeps, with nothing to draw again; FALSE
    // (and nothing done) when it is visible or its picture is not kept.
    BOOL ShowKeptPicture();
    // Re-renders (alpha mode) or repaints the group at once.
    void Refresh();
    void SetGroup(CRuzaSDCentralGroup* group) {
        m_pCentralGroup = group;
        m_bPictureKept = FALSE;
    }
    CBrush& GetBaseBrush() { return m_brBaseBackground; }
    CBrush& GetBorderBrush() { return m_brBaseBorder; }

protected:
    // What a paint draws. The window's surface keeps the picture of its last
    // whole paint while it is hidden and shown again (only its own paints
    // draw in it): a paint of the same picture draws nothing.
    struct Picture {
        CSize size;
        DWORD markers = 0;  // two bits a marker: visible, highlighted
        BOOL centre = FALSE;
        BOOL alpha = FALSE;
        BOOL layered = FALSE;
        BOOL ownBitmaps = FALSE;
        COLORREF transparent = 0;
        bool operator==(const Picture&) const = default;
    };
    Picture CurrentPicture() const;

    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaSDCentralGroup* m_pCentralGroup = NULL;
    CBrush m_brBaseBackground;
    CBrush m_brBaseBorder;
    BOOL m_bPictureKept = FALSE;
    Picture m_keptPicture;
};
