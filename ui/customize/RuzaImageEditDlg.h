// "Edit Button Image": the modal editor of a button's bitmap. It edits the
// bitmap it is given in place; the caller hands it a working copy and keeps
// the result only when the dialog ends with OK.
#pragma once

#include "afx/ctrls.h"
#include "gdi/afxgdi.h"
#include "ui/controls/RuzaColorBar.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/customize/ImagePaintArea.h"
#include "ui/customize/RuzaImageEditorPaletteBar.h"

class CRuzaImageEditDlg : public CRuzaDialog {
public:
    // bitsPerPixel -1: the bitmap's own depth.
    CRuzaImageEditDlg(CBitmap* bitmap, CWnd* parent = NULL, int bitsPerPixel = -1);
    ~CRuzaImageEditDlg() override;

    // The select-colour tool picked a colour: it becomes the current one and
    // the pencil comes back.
    void OnPickColor(COLORREF color);
    // The pencil set a pixel of the image to `held`, what the image now
    // holds there: the preview shows it.
    void ShowPencilPixel(CPoint pixel, COLORREF held);
    // The pencil's stroke ended: the DC its pixels were shown with goes.
    void EndPencilStroke();

    // 16 colours of the default palette, for screens of 8 bits or less.
    static BOOL CreateColorPalette16(CPalette& palette);

    CImagePaintArea& GetPaintArea() { return m_wndLargeDrawArea; }
    CRuzaImageEditorPaletteBar& GetPaletteBar() { return m_wndPaletteBar; }
    CRuzaColorBar& GetColorBar() { return m_wndColorBar; }
    const CRect& GetPreviewRect() const { return m_rectPreviewImage; }
    int GetBitsPerPixel() const { return m_nBitsPixel; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg void OnStyleChanged(int styleType, LPSTYLESTRUCT styles);
    afx_msg LRESULT OnKickIdle(WPARAM, LPARAM);
    afx_msg void OnColors();
    afx_msg void OnToolPencil();
    afx_msg void OnToolFill();
    afx_msg void OnToolLine();
    afx_msg void OnToolRect();
    afx_msg void OnToolEllipse();
    afx_msg void OnToolPickColor();
    afx_msg void OnToolCopy();
    afx_msg void OnToolPaste();
    afx_msg void OnToolClear();
    afx_msg void OnUpdateToolPencil(CCmdUI* cmdUI);
    afx_msg void OnUpdateToolFill(CCmdUI* cmdUI);
    afx_msg void OnUpdateToolLine(CCmdUI* cmdUI);
    afx_msg void OnUpdateToolRect(CCmdUI* cmdUI);
    afx_msg void OnUpdateToolEllipse(CCmdUI* cmdUI);
    afx_msg void OnUpdateToolPickColor(CCmdUI* cmdUI);
    afx_msg void OnUpdateToolPaste(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void SetMode(CImagePaintArea::Mode mode);
    void AfterImageChange();
    void ShowMessage(UINT id);
    // The part `area` of the preview's frame: the face and the image on it.
    void DrawPreview(HDC hdc, const CRect& area, HBRUSH face);
    // Whether the editor is laid out right to left: read once, and again
    // after its extended style changes.
    BOOL IsRightToLeft();

    CStatic m_wndColorPickerLocation;
    CStatic m_wndPaletteBarLocation;
    CStatic m_wndPreview;
    CImagePaintArea m_wndLargeDrawArea;
    CBitmap* m_pBitmap;
    CSize m_sizeImage;
    int m_nBitsPixel;
    BOOL m_bMonoImage;  // a monochrome image blits through the DC's colours
    HWND m_hWndLayoutRead;  // the window whose layout m_bRightToLeft holds (none: to be read)
    BOOL m_bRightToLeft;
    CRect m_rectPreviewFrame;
    CRect m_rectPreviewImage;
    CDC m_dcPreview;  // the bitmap is selected into it while the preview draws
    HDC m_hPencilDC;  // the editor's DC, kept through a pencil stroke (TavKeepWindowDC)
    CRuzaImageEditorPaletteBar m_wndPaletteBar;
    CRuzaColorBar m_wndColorBar;
    CPalette m_palColorPicker;
};
