// A layered window that carries the soft shadow of a ribbon menu or the
// floating mini toolbar beside its owner; ordinary popups draw their
// shadow themselves.
#pragma once

#include "afx/docview.h"
#include "ui/foundation/RuzaShadowRenderer.h"

class CRuzaShadowWnd : public CMiniFrameWnd {
    DECLARE_DYNAMIC(CRuzaShadowWnd)
public:
    // depth: the offset from the owner; rendererDepth (0: depth) the depth
    // of the shadow image; corner: the rounding of the owner's corners.
    CRuzaShadowWnd(CWnd* owner, int depth, int rendererDepth = 0, CSize corner = CSize(0, 0));
    ~CRuzaShadowWnd() override = default;

    // FALSE without layered windows or on a palette screen.
    virtual BOOL Create();

    // Paints the shadow image at the window's size and puts it on screen.
    void UpdateImage();
    void SetTransparency(BYTE alpha);
    BYTE GetTransparency() const { return m_nAlpha; }
    // Beside the owner, offset by the depth; shown and stacked under it.
    void Repos();
    int GetDepth() const { return m_nDepth; }
    BOOL IsRTL() const { return m_bIsRTL; }
    // The window deletes its object only when the owner says so.
    void PostNcDestroy() override {}

protected:
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pOwner;
    int m_nDepth;
    int m_nRendererDepth;
    CSize m_sizeCorner;
    CRuzaShadowRenderer m_Shadow;
    BOOL m_bIsRTL;
    BYTE m_nAlpha;
    CSize m_sizeImage;  // the size of the picture on the window, (0, 0) before the first

    BOOL UpdateBand(const CRect& window);
};
