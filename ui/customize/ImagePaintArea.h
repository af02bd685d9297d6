// The pixel grid of the button image editor: an owner-drawn button that
// shows the edited bitmap enlarged, one cell a pixel, and draws into it with
// the current tool and colour.
#pragma once

#include "afx/ctrls.h"
#include "gdi/afxgdi.h"

class CRuzaImageEditDlg;

class CImagePaintArea : public CButton {
public:
    enum Mode { ModePencil = 0, ModeFill, ModeLine, ModeRect, ModeEllipse, ModePickColor };

    explicit CImagePaintArea(CRuzaImageEditDlg* parentDlg);
    ~CImagePaintArea() override;

    // The edited bitmap (not owned; NULL: nothing to draw into).
    void SetBitmap(CBitmap* bitmap);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_rgbColor; }
    void SetMode(Mode mode) { m_Mode = mode; }
    Mode GetMode() const { return m_Mode; }
    // The preview in the dialog's client coordinates, repainted after every
    // change of the image.
    void SetPreviewRect(const CRect& rect) { m_rectParentPreviewArea = rect; }
    CSize GetCellSize() const { return m_sizeCell; }
    // The pixel grid in client coordinates.
    CRect GetGridRect() const;
    // Client point to pixel, clamped into the image.
    CPoint ScreenToBitmap(CPoint point) const;
    // The centre of a pixel's cell.
    CPoint BitmapToClient(CPoint pixel) const;

protected:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void PreSubclassWindow() override;

    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    // The button class takes double clicks: a quick second press is a press.
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCancelMode();
    // The stroke ends.
    afx_msg void OnCaptureChanged(CWnd* wnd);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    CRect CellRect(int column, int row) const;
    void DrawPixel(CPoint point);
    void DrawImagePixel(CPoint pixel);
    void FloodFill(CPoint point);
    void DrawShapeIntoBitmap(CPoint point);
    // The rubber band: erases the previous outline, then draws up to point.
    void DrawRubberBand(CPoint point);
    void DrawShape(CDC* dc, CPoint start, CPoint end);
    void AfterImageChange(BOOL wholeArea);
    // The end of a stroke: the image out of m_memDC, where a stroke keeps it
    // selected, and the window DCs the stroke kept released.
    void EndStroke();
    BOOL HasImage() const { return m_pBitmap != NULL && m_sizeImage.cx > 0 && m_sizeImage.cy > 0; }

    CRect m_rectParentPreviewArea;
    COLORREF m_rgbColor;
    CDC m_memDC;
    HGDIOBJ m_hMemOwnBitmap;  // the bitmap m_memDC was made with
    CSize m_sizeImage;
    CBitmap* m_pBitmap;
    Mode m_Mode;
    HCURSOR m_hcurs[6];
    CSize m_sizeCell;
    CRuzaImageEditDlg* m_pParentDlg;
    CPen m_penDraw;
    CBrush m_brushDraw;  // the current colour, for the pencil's cells
    CPen m_penStretch;
    CRect m_rectDraw;  // the pending shape: start (left, top) and end (right, bottom) pixels
    CPoint m_ptLastPencil;  // the pixel the pencil drew last in this stroke
    BOOL m_bMapToSysColors;
    // The client rectangle while a stroke moves: read at its first move and
    // again after each size change during it.
    CRect m_rectClient;
    BOOL m_bClientRead;
    HDC m_hStrokeDC;  // the window's DC, kept through a stroke (TavKeepWindowDC)
};
