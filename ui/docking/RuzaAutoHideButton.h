// A button on an auto-hide toolbar that stands for one hidden docking bar.
#pragma once

#include "core/object.h"
#include "core/geometry.h"

class CRuzaDockingControlBar;

class CRuzaAutoHideButton : public CObject {
    DECLARE_DYNCREATE(CRuzaAutoHideButton)
public:
    CRuzaAutoHideButton();
    ~CRuzaAutoHideButton() override = default;

    BOOL IsHorizontal() const;
    CRuzaDockingControlBar* GetAutoHideWindow() const { return m_pAutoHideWindow; }

    CRect m_rect;
    DWORD m_dwAlignment;  // CBRS_ALIGN_* of the auto-hide bar
    CRuzaDockingControlBar* m_pAutoHideWindow;

    // Buttons keep room for the bar's icon; set by a new visual manager.
    static BOOL m_bReserveIconSpace;
};
