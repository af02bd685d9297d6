// What items, rows and header items put on paper: item borders only where
// they lie on the page (none for a report grid), item texts only for items
// that meet the page, in the printing text colour, and no row marker.
#include "GridWindowSupport.h"

#include "ui/grid/RuzaReportCtrl.h"

#include <algorithm>

using namespace gridwnd;

namespace {

// These tests call the print drawing methods of items and rows directly, with no print job and no
// printer. PreparePrint puts one row into a grid, sets the print text colour and sets the page
// rectangle in the grid's print state. Each test then lets an item or row draw on a CSheet, a
// bitmap in memory, and reads the pixels back. Ink and paper are two colours that are easy to tell
// apart, so a pixel count shows whether anything was drawn.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 100);

// A white sheet of 200 x 120 pixels with a pen of the ink colour.
class CSheet {
public:
    CSheet() {
        m_dc.CreateCompatibleDC(NULL);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 200;
        info.bmiHeader.biHeight = -120;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = NULL;
        // A bitmap made compatible with a fresh memory DC would be monochrome; 32 bits a pixel
        // keep the ink colour exact for the comparisons in At and Count.
        m_bitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, NULL, 0);
        m_oldBitmap = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
        m_dc.FillSolidRect(CRect(0, 0, 200, 120), kPaper);
        m_pen.CreatePen(PS_SOLID, 1, kInk);
        m_oldPen = m_dc.SelectObject(&m_pen);
    }
    // Pen and bitmap leave the DC before they go, since GDI does not delete an object properly
    // while it is selected. The members follow in reverse order, the pen before the DC.
    ~CSheet() {
        m_dc.SelectObject(m_oldPen);
        ::SelectObject(m_dc.GetSafeHdc(), m_oldBitmap);
        ::DeleteObject(m_bitmap);
    }
    CSheet(const CSheet&) = delete;
    CSheet& operator=(const CSheet&) = delete;
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    // Right and bottom are exclusive, so a 20 x 20 rectangle holds 400 pixels.
    int Count(const CRect& rect, COLORREF color) {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) n += At(x, y) == color;
        return n;
    }

private:
    CDC m_dc;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_oldBitmap = NULL;
    CPen m_pen;
    CPen* m_oldPen = NULL;
};

// A grid printing on a page from (10, 10) to (110, 60).
void PreparePrint(CRuzaGridCtrl& grid) {
    grid.AddRow(NumberRow(2), FALSE);
    grid.m_clrPrintText = kInk;
    grid.m_PrintState.m_info.rectClip = CRect(10, 10, 110, 60);
}

}  // namespace

TEST(GridPrintDrawing, ItemBordersOnlyWhereTheyLieOnThePage) {
    struct Case {
        const char* name;
        CRect item;
        // Whether ink is expected on that edge of the item.
        bool top, left, bottom, right;
    };
    const Case cases[] = {
        {"inside", CRect(20, 20, 80, 40), true, true, true, true},
        {"below the page's bottom", CRect(20, 50, 80, 70), true, true, false, true},
        {"across the page's right", CRect(90, 20, 150, 40), true, true, true, false},
        {"left of the page", CRect(0, 20, 30, 40), true, false, true, true},
    };
    for (const Case& c : cases) {
        CRuzaGridCtrl grid;
        PreparePrint(grid);
        CSheet sheet;
        grid.GetRow(0)->GetItem(0)->OnPrintBorders(sheet.DC(), c.item);
        const CRect& r = c.item;
        // Probes the middle of the part of the item that lies on the page: an item from 90 to 150
        // across is cut at 110, giving x = 100.
        const int midX = (std::max<int>(r.left, 10) + std::min<int>(r.right, 110)) / 2;
        const int midY = (std::max<int>(r.top, 10) + std::min<int>(r.bottom, 60)) / 2;
        EXPECT_EQ(sheet.At(midX, r.top) == kInk, c.top) << c.name;
        EXPECT_EQ(sheet.At(r.left, midY) == kInk, c.left) << c.name;
        // The bottom and right borders are expected on the rectangle's own bottom and right
        // coordinates, y = 40 and x = 80 for the inside case, not one pixel before them.
        EXPECT_EQ(sheet.At(midX, r.bottom) == kInk, c.bottom) << c.name;
        EXPECT_EQ(sheet.At(r.right, midY) == kInk, c.right) << c.name;
        // Nothing off the page.
        EXPECT_EQ(sheet.Count(CRect(110, 0, 200, 120), kInk) + sheet.Count(CRect(0, 61, 110, 120), kInk), 0) << c.name;
    }
    // A report grid prints no item borders at all.
    CRuzaReportCtrl report;
    PreparePrint(report);
    CSheet sheet;
    // The same rectangle as the inside case, so its position cannot be why no ink appears.
    report.GetRow(0)->GetItem(0)->OnPrintBorders(sheet.DC(), CRect(20, 20, 80, 40));
    EXPECT_EQ(sheet.Count(CRect(0, 0, 200, 120), kInk), 0);
}

TEST(GridPrintDrawing, ItemTextInThePrintColourOnlyOnThePage) {
    CRuzaGridCtrl grid;
    PreparePrint(grid);
    CRuzaGridItem* item = grid.GetRow(0)->GetItem(1);
    item->SetValue(gridtest::I4(88888), FALSE);
    CSheet sheet;
    sheet.DC()->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    sheet.DC()->SetBkMode(TRANSPARENT);
    item->OnPrintValue(sheet.DC(), CRect(20, 20, 100, 40));
    EXPECT_GT(sheet.Count(CRect(20, 20, 100, 40), kInk), 0);
    // Starts at y = 70, beyond the page's bottom at 60.
    item->OnPrintValue(sheet.DC(), CRect(20, 70, 100, 90));
    EXPECT_EQ(sheet.Count(CRect(20, 70, 100, 90), kInk), 0) << "off the page";
    // Black is a new DC's default text colour, and the test sets no other.
    EXPECT_EQ(sheet.DC()->GetTextColor(), RGB(0, 0, 0)) << "the colour is given back";
}

TEST(GridPrintDrawing, NoRowMarkerOnPaper) {
    CRuzaGridCtrl grid;
    PreparePrint(grid);
    CRuzaGridRow* row = grid.GetRow(0);
    {
        // A sheet of its own, so this marker leaves no ink on the one checked below.
        CSheet sheet;
        row->OnDrawRowMarker(sheet.DC(), CRect(0, 0, 20, 20));
        ASSERT_LT(sheet.Count(CRect(0, 0, 20, 20), kPaper), 400) << "on screen it is drawn";
    }
    // Only the flag changes between the two drawings.
    grid.m_bIsPrinting = TRUE;
    CSheet sheet;
    row->OnDrawRowMarker(sheet.DC(), CRect(0, 0, 20, 20));
    EXPECT_EQ(sheet.Count(CRect(0, 0, 20, 20), kPaper), 400);
    grid.m_bIsPrinting = FALSE;
}
