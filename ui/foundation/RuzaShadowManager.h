// The drop shadow of a top-level window: four layered side windows kept
// just behind their owner, each showing its part of a shadow frame with
// per-pixel alpha; for a resizable owner they act as its sizing borders.
#pragma once

#include "afx/afx.h"
#include "ui/foundation/RuzaShadowRenderer.h"

class CRuzaShadowSideWnd;

class CRuzaShadowManager {
public:
    // Sides, in the order of the side windows.
    enum Side : int { sideLeft = 0, sideTop = 1, sideRight = 2, sideBottom = 3 };

    CRuzaShadowManager(CWnd* owner, BOOL resizable);
    virtual ~CRuzaShadowManager();
    CRuzaShadowManager(const CRuzaShadowManager&) = delete;
    CRuzaShadowManager& operator=(const CRuzaShadowManager&) = delete;

    // Builds the shadow and creates the four side windows; FALSE when they
    // could not all be made (no layered windows, 8 bits per pixel or less).
    // size (both parts above 0): the thickness, else the owner's frame's.
    // Brightness -1 and factors 0: the defaults.
    BOOL Create(const CSize& size, int minBrightness, int maxBrightness, double factor1, double factor2);
    // Places the sides around the owner in one batch, or hides them while
    // the owner is maximized, minimized or hidden.
    BOOL UpdatePosition();
    // Rebuilds the shadow in base (-1: the look's frame shadow colour).
    void UpdateShadow(COLORREF base = (COLORREF)-1);
    // Shows or hides the shadow when the value changes (the dialogs call it
    // on activation; they name it SetActive).
    void Enable(BOOL enable);
    void Show(BOOL show);
    CSize GetShadowSize() const;

    CWnd* GetOwner() const { return m_pOwner; }
    BOOL IsResizable() const { return m_bResizable; }
    BOOL IsEnabled() const { return m_bEnabled; }
    int GetMinBrightness() const { return m_nMinBrightness; }
    int GetMaxBrightness() const { return m_nMaxBrightness; }
    BYTE GetAlpha() const { return m_nAlpha; }
    CRuzaShadowRenderer& GetRenderer() { return m_Shadow; }
    CRuzaShadowSideWnd* GetSide(int side) const { return side >= 0 && side < 4 ? m_arWnd[side] : nullptr; }
    // A side window's rectangle for the owner's window rectangle.
    CRect GetSideRect(int side, const CRect& owner) const;

private:
    CWnd* m_pOwner;
    BYTE m_nAlpha;
    BOOL m_bResizable;
    CRuzaShadowRenderer m_Shadow;
    BOOL m_bEnabled;
    CSize m_Size;
    int m_nMinBrightness;
    int m_nMaxBrightness;
    double m_dblFactor1;
    double m_dblFactor2;
    CRuzaShadowSideWnd* m_arWnd[4];
};
