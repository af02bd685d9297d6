// The window of the smart-docking central group: the diamond base and the
// group's five markers.
#pragma once

#include "afx/wnd.h"
#include "gdi/afxgdi.h"

class CRuzaSDCentralGroup;

class CRuzaCentralGroupWnd : public CWnd {
public:
    CRuzaCentralGroupWnd();
    ~CRuzaCentralGroupWnd() override = default;

    // Re-renders (alpha mode) or repaints the group at once.
    void Refresh();
    void SetGroup(CRuzaSDCentralGroup* group) { m_pCentralGroup = group; }
    CBrush& GetBaseBrush() { return m_brBaseBackground; }
    CBrush& GetBorderBrush() { return m_brBaseBorder; }

protected:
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
};
