// Helpers of the print tests: a printer DC at a chosen resolution and paper
// size whose pages are images, the host's steps of a print job, and a
// printed page read back as pixels.
#pragma once

#include "GridWindowSupport.h"

#include "afx/docview.h"
#include "controls/commdlg.h"

#include <vector>

namespace gridprint {

// A page of widthMm x heightMm tenths of a millimetre at nDpi.
inline DEVMODEW PaperMode(int nDpi, int nWidthTenthsMm, int nHeightTenthsMm) {
    DEVMODEW dm = {};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PRINTQUALITY | DM_PAPERWIDTH | DM_PAPERLENGTH;
    dm.dmPrintQuality = (short)nDpi;
    dm.dmPaperWidth = (short)nWidthTenthsMm;
    dm.dmPaperLength = (short)nHeightTenthsMm;
    return dm;
}

// A printer DC drawing its pages into images.
class CPrinter {
public:
    CPrinter(int nDpi, int nWidthTenthsMm, int nHeightTenthsMm) {
        const DEVMODEW dm = PaperMode(nDpi, nWidthTenthsMm, nHeightTenthsMm);
        dc.Attach(::CreateDCW(TAV_PRINTER_DRIVER, TAV_PRINTER_NAME, nullptr, &dm));
        dc.m_bPrinting = TRUE;
    }
    ~CPrinter() {
        if (dc.GetSafeHdc() != NULL) ::DeleteDC(dc.Detach());
    }
    CPrinter(const CPrinter&) = delete;
    CPrinter& operator=(const CPrinter&) = delete;
    CRect Page() { return CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)); }
    CDC dc;
};

inline int ScreenDpi() {
    HDC hdc = ::GetDC(NULL);
    const int n = ::GetDeviceCaps(hdc, LOGPIXELSX);
    ::ReleaseDC(NULL, hdc);
    return n;
}

// The host's steps before the pages: the range, the printing flag and DC,
// the fonts, the drawing rectangle inside the margins, the pagination.
inline int BeginJob(CRuzaGridCtrl& grid, CDC& dc, CPrintInfo& info) {
    const int nLast = std::max(0, grid.GetTotalRowCount(FALSE) - 1);
    grid.OnBeginPrinting(&info, 0, nLast);
    grid.SetPrinting(TRUE);
    grid.SetPrintDC(&dc);
    grid.CreatePrinterFonts(&dc, &info);
    CRect rect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    const CRect margins = grid.GetPrintMargins(&dc, &info);
    rect.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    info.m_rectDraw = rect;
    return grid.PreparePrinting(&dc, &info);
}

// Prints page nPage (1-based) into the DC's next page image.
inline void PrintPage(CRuzaGridCtrl& grid, CDC& dc, CPrintInfo& info, int nPage) {
    ASSERT_GT(dc.StartPage(), 0);
    info.m_nCurPage = (UINT)nPage;
    CRect rect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    const CRect margins = grid.GetPrintMargins(&dc, &info);
    rect.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    info.m_rectDraw = rect;
    grid.OnPrint(&dc, &info);
    ASSERT_GT(dc.EndPage(), 0);
}

inline void EndJob(CRuzaGridCtrl& grid, CDC& dc, CPrintInfo& info) {
    grid.DeletePrinterFonts(&dc, &info);
    grid.SetPrinting(FALSE);
    grid.SetPrintDC(NULL);
    grid.AdjustLayout();
}

// A printed page's pixels, read once.
class CPageImage {
public:
    explicit CPageImage(HBITMAP hPage) {
        BITMAP bm = {};
        if (hPage == NULL || ::GetObject(hPage, sizeof bm, &bm) == 0) return;
        m_cx = bm.bmWidth;
        m_cy = bm.bmHeight;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = m_cx;
        bi.bmiHeader.biHeight = -m_cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        m_bits.resize((size_t)m_cx * m_cy);
        HDC hdc = ::CreateCompatibleDC(NULL);
        ::GetDIBits(hdc, hPage, 0, (UINT)m_cy, m_bits.data(), &bi, DIB_RGB_COLORS);
        ::DeleteDC(hdc);
    }
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_cx || y >= m_cy) return CLR_INVALID;
        const DWORD p = m_bits[(size_t)y * m_cx + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    int Count(const CRect& rect, COLORREF color) const {
        int n = 0;
        const int nTop = std::max<int>(0, rect.top), nBottom = std::min<int>(m_cy, rect.bottom);
        const int nLeft = std::max<int>(0, rect.left), nRight = std::min<int>(m_cx, rect.right);
        for (int y = nTop; y < nBottom; ++y)
            for (int x = nLeft; x < nRight; ++x) n += At(x, y) == color;
        return n;
    }
    // Pixels in the rectangle that are not white.
    int Inked(const CRect& rect) const {
        CRect r;
        r.IntersectRect(rect, CRect(0, 0, m_cx, m_cy));
        return r.Width() * r.Height() - Count(r, RGB(255, 255, 255));
    }

private:
    int m_cx = 0, m_cy = 0;
    std::vector<DWORD> m_bits;
};

constexpr COLORREF kPrintGrey = RGB(128, 128, 128);
constexpr COLORREF kPrintSilver = RGB(192, 192, 192);
constexpr COLORREF kPrintBlack = RGB(0, 0, 0);
constexpr COLORREF kPrintWhite = RGB(255, 255, 255);

}  // namespace gridprint
