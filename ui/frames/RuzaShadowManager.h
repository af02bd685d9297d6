// The drop shadow of a window: four side windows kept around their owner.
#pragma once

#include "afx/afx.h"

class CRuzaShadowManager {
public:
    CRuzaShadowManager(CWnd* owner, BOOL resizable);
    virtual ~CRuzaShadowManager();
    CRuzaShadowManager(const CRuzaShadowManager&) = delete;
    CRuzaShadowManager& operator=(const CRuzaShadowManager&) = delete;

    // Creates the four side windows, size thick; the other values pick the
    // shadow's depth, darkness and blur (-1 and 0: the look's).
    BOOL Create(const CSize& size, int depth, int darkness, double blur, double offset);
    // Re-computes and repaints the shadow; -1: the look's default.
    void UpdateShadow(int depth);
    // Puts the sides around the owner; hidden while it is maximized,
    // minimized or hidden.
    BOOL UpdatePosition();
    void SetActive(BOOL active);
    void Show(BOOL show);

private:
    enum { kSides = 4 };
    CWnd* m_pOwner;
    BOOL m_bResizable;
    BOOL m_bActive = TRUE;
    CSize m_Size{0, 0};
    CWnd m_Sides[kSides];
};
