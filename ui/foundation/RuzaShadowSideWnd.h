// One side of a window's drop shadow: a layered popup that shows its part
// of the shadow frame and, beside a resizable owner, starts the owner's
// sizing when pressed.
#pragma once

#include "afx/afx.h"

class CRuzaShadowManager;

class CRuzaShadowSideWnd : public CWnd {
public:
    CRuzaShadowSideWnd(CRuzaShadowManager* manager, int side);
    ~CRuzaShadowSideWnd() override;

    virtual BOOL Create();
    // Draws the side's image again at its current size.
    void RebuildImage();
    // Puts the image on screen; force re-applies an unchanged image.
    void UpdateLayer(BOOL force);
    // The sizing hit code at a screen point (HTBORDER beside an owner that
    // is not resizable, 0 outside).
    UINT HitTest(CPoint screen) const;

    int GetSide() const { return m_nSide; }
    // The side image: a 32-bit top-down bitmap with per-pixel alpha.
    HBITMAP GetImage() const { return (HBITMAP)m_bmpImage.GetSafeHandle(); }
    CSize GetImageSize() const { return m_sizeImage; }
    // The size of the bitmap behind the image (it only grows), and the size
    // last handed to the layered window with it ((0, 0) before the first).
    CSize GetBitmapSize() const { return m_sizeBitmap; }
    CSize GetLayerSize() const { return m_sizeLayer; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg int OnMouseActivate(CWnd* desktop, UINT hit, UINT message);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    CRuzaShadowManager* m_pManager;
    int m_nSide;
    CSize m_sizeImage;
    CBitmap m_bmpImage;
    CSize m_sizeBitmap;  // the bitmap only grows
    CSize m_sizeLayer;   // what the layered window was last given
};
