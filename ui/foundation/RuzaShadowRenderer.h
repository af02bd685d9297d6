// A control renderer whose bitmap is a soft shadow generated at run time;
// it draws only the edges and corners on the shadow side.
#pragma once

#include "ui/foundation/RuzaControlRenderer.h"

class CRuzaShadowRenderer : public CRuzaControlRenderer {
    DECLARE_DYNCREATE(CRuzaShadowRenderer)
public:
    CRuzaShadowRenderer();
    ~CRuzaShadowRenderer() override = default;

    void Draw(CDC* pDC, CRect rect, UINT index = 0, BYTE alpha = 255) override;
    void DrawFrame(CDC* pDC, CRect rect, UINT index = 0, BYTE alpha = 255) override;
    void ReloadImages() override {}
    BOOL CopyTo(CRuzaControlRenderer& dest) override;

    // base -1: bar face. A second call with the same values keeps the
    // shadow already made.
    virtual BOOL CreateShadow(int depth, COLORREF clrBase = (COLORREF)-1, int minBrightness = 0,
                              int maxBrightness = 100, BOOL mirrorRTL = TRUE, double sharpness = 1.0,
                              double colorFactor = 1.0);

    int GetDepth() const { return m_nDepth; }
    COLORREF GetBaseColor() const { return m_clrBase; }

private:
    // Right-to-left layout without a mirrored bitmap: the shadow lies on
    // the left.
    BOOL ShadowOnLeft() const;

    int m_nDepth;
    COLORREF m_clrBase;  // resolved (never -1)
    int m_iMinBrightness;
    int m_iMaxBrightness;
    // Also part of the shadow made, so that a change makes a new one.
    BOOL m_bMirrorRTL;
    double m_dblSharpness;
    double m_dblColorFactor;
};
