// The non-client area of a toolbar: its borders and gripper, measured and
// painted for the bar that embeds this object.
#pragma once

#include "afx/afx.h"

class CRuzaControlBar;

class CRuzaControlBarImpl {
public:
    explicit CRuzaControlBarImpl(CRuzaControlBar* bar);
    virtual ~CRuzaControlBarImpl();

    CRuzaControlBarImpl(const CRuzaControlBarImpl&) = delete;
    CRuzaControlBarImpl& operator=(const CRuzaControlBarImpl&) = delete;

    // Shrinks the proposed client rectangle by the borders and gripper.
    void CalcNcSize(NCCALCSIZE_PARAMS* params);
    // Paints borders, background and gripper outside the client area,
    // clipped to the update region of the WM_NCPAINT being handled (1: the
    // whole window). The sender's region is never changed.
    void DrawNcArea();
    // A transparent bar shows its parent's background.
    void FillBackground(CDC* pDC);
    // The band beside (horizontal bar) or above (vertical bar) the client
    // area of a docked bar; empty for a bar outside a dock bar.
    void GetGripperRect(CRect& rect, BOOL clientCoords = FALSE);

private:
    // The clip of the non-client paint, from the message's update region.
    void SelectUpdateRegion(CDC& dc, HRGN update, const CRect& window);
    void DrawBorderAndBackground(CDC& dc, CRect window);
    void DrawGripper(CDC& dc);

    CRuzaControlBar* m_pBar;
};
