// What an item draws of its own in a cell (colour scale, data bar, state
// icon, image), and what items and rows put on paper: item borders only
// where they lie on the page (none for a report grid), item texts only for
// items that meet the page, in the printing text colour, and no row marker.
#include "GridWindowSupport.h"

#include "ui/grid/RuzaGridCaptionRow.h"
#include "ui/grid/RuzaGridColorItem.h"
#include "ui/grid/RuzaGridDataStateIconSet.h"
#include "ui/grid/RuzaReportCtrl.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <algorithm>
#include <memory>

using namespace gridwnd;

namespace {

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
        m_bitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, NULL, 0);
        m_oldBitmap = ::SelectObject(m_dc.GetSafeHdc(), m_bitmap);
        m_dc.FillSolidRect(CRect(0, 0, 200, 120), kPaper);
        m_pen.CreatePen(PS_SOLID, 1, kInk);
        m_oldPen = m_dc.SelectObject(&m_pen);
    }
    ~CSheet() {
        m_dc.SelectObject(m_oldPen);
        ::SelectObject(m_dc.GetSafeHdc(), m_oldBitmap);
        ::DeleteObject(m_bitmap);
    }
    CSheet(const CSheet&) = delete;
    CSheet& operator=(const CSheet&) = delete;
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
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
    GridPeer::SetPrintTextColor(grid, kInk);
    GridPeer::PrintState(grid).m_info.rectClip = CRect(10, 10, 110, 60);
}

}  // namespace

TEST(GridPrintDrawing, ItemBordersOnlyWhereTheyLieOnThePage) {
    struct Case {
        const char* name;
        CRect item;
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
        const int midX = (std::max<int>(r.left, 10) + std::min<int>(r.right, 110)) / 2;
        const int midY = (std::max<int>(r.top, 10) + std::min<int>(r.bottom, 60)) / 2;
        EXPECT_EQ(sheet.At(midX, r.top) == kInk, c.top) << c.name;
        EXPECT_EQ(sheet.At(r.left, midY) == kInk, c.left) << c.name;
        EXPECT_EQ(sheet.At(midX, r.bottom) == kInk, c.bottom) << c.name;
        EXPECT_EQ(sheet.At(r.right, midY) == kInk, c.right) << c.name;
        // Nothing off the page.
        EXPECT_EQ(sheet.Count(CRect(110, 0, 200, 120), kInk) + sheet.Count(CRect(0, 61, 110, 120), kInk), 0) << c.name;
    }
    // A report grid prints no item borders at all.
    CRuzaReportCtrl report;
    PreparePrint(report);
    CSheet sheet;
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
    item->OnPrintValue(sheet.DC(), CRect(20, 70, 100, 90));
    EXPECT_EQ(sheet.Count(CRect(20, 70, 100, 90), kInk), 0) << "off the page";
    EXPECT_EQ(sheet.DC()->GetTextColor(), RGB(0, 0, 0)) << "the colour is given back";
}

namespace {

// A group row that shows no values, only its name.
class CNameOnlyRow : public CRuzaGridRow {
public:
    BOOL HasValueField() const override { return FALSE; }
};

// The pixels of a rectangle that are not paper (the edges of letters
// included).
int Marked(CSheet& sheet, const CRect& rect) { return rect.Width() * rect.Height() - sheet.Count(rect, kPaper); }

}  // namespace

TEST(GridPrintDrawing, NamesGoOnPaperForRowsWithoutValuesAndForCaptions) {
    // Each row's name printed into a band of the sheet: a row without
    // values and a caption row print it in the printing colour, 3 pixels
    // in from the band's left, and only on the page; a row with values
    // prints no name.
    struct Case {
        const char* name;
        int kind;  // 0 name-only group, 1 group with values, 2 caption
        CRect band;
        bool ink;
    };
    const Case cases[] = {
        {"a group without values", 0, CRect(20, 20, 100, 40), true},
        {"a group with values", 1, CRect(20, 20, 100, 40), false},
        {"a caption", 2, CRect(20, 20, 100, 40), true},
        {"a group without values below the page", 0, CRect(20, 70, 100, 90), false},
    };
    for (const Case& c : cases) {
        CRuzaGridCtrl grid;
        PreparePrint(grid);
        CRuzaGridRow* row = c.kind == 0   ? new CNameOnlyRow
                            : c.kind == 1 ? new CRuzaGridRow
                                          : new CRuzaGridCaptionRow(_T("Group"));
        row->SetGroup(c.kind != 2);
        grid.AddRow(row, FALSE);
        CSheet sheet;
        sheet.DC()->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        sheet.DC()->SetBkMode(TRANSPARENT);
        row->OnPrintName(sheet.DC(), c.band);
        EXPECT_EQ(sheet.Count(c.band, kInk) > 0, c.ink) << c.name;
        EXPECT_EQ(Marked(sheet, CRect(c.band.left, c.band.top, c.band.left + 3, c.band.bottom)), 0) << c.name;
        EXPECT_EQ(sheet.DC()->GetTextColor(), RGB(0, 0, 0)) << c.name << ": the colour is given back";
    }

    // A name across the page's right edge stays on the page.
    CRuzaGridCtrl grid;
    PreparePrint(grid);
    CNameOnlyRow* row = new CNameOnlyRow;
    row->SetGroup(TRUE);
    grid.AddRow(row, FALSE);
    CSheet sheet;
    sheet.DC()->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    sheet.DC()->SetBkMode(TRANSPARENT);
    row->OnPrintName(sheet.DC(), CRect(95, 20, 180, 40));
    EXPECT_GT(Marked(sheet, CRect(95, 20, 110, 40)), 0);
    EXPECT_EQ(Marked(sheet, CRect(110, 0, 200, 120)), 0);
}

TEST(GridPrintDrawing, APrintedColourSwatchIsInsetByThePrintersScale) {
    // The swatch's square is shrunk by the printed item margins (the
    // printer pixels per screen pixel, at least 1) and moved right and down
    // by them: it starts twice the margin inside the cell.
    struct Case {
        int scale;
        int inset;
    };
    const Case cases[] = {{0, 2}, {1, 2}, {3, 6}, {5, 10}};
    for (const Case& c : cases) {
        CRuzaGridCtrl grid;
        CRuzaGridRow* row = new CRuzaGridRow;
        auto* color = new CRuzaGridColorItem;
        color->SetColor(RGB(0, 160, 0));
        row->AddItem(color);
        grid.AddRow(row, FALSE);
        GridPeer::SetPrintTextColor(grid, kInk);
        GridPeer::PrintState(grid).m_info.rectClip = CRect(10, 10, 110, 60);
        GridPeer::PrintState(grid).m_info.nScaleX = c.scale;
        GridPeer::PrintState(grid).m_info.nScaleY = c.scale;
        CSheet sheet;
        color->OnPrintValue(sheet.DC(), CRect(20, 20, 100, 40));
        int left = 20;
        while (left < 40 && sheet.At(left, 30) == kPaper) ++left;
        int top = 20;
        while (top < 40 && sheet.At(30, top) == kPaper) ++top;
        EXPECT_EQ(left, 20 + c.inset) << "scale " << c.scale;
        EXPECT_EQ(top, 20 + c.inset) << "scale " << c.scale;
        EXPECT_EQ(sheet.At(33, 33), RGB(0, 160, 0)) << "scale " << c.scale;
    }
}

TEST(GridPrintDrawing, NoRowMarkerOnPaper) {
    // A look exists before anything draws, as in the application.
    CRuzaVisualManager::GetInstance();
    CRuzaGridCtrl grid;
    PreparePrint(grid);
    CRuzaGridRow* row = grid.GetRow(0);
    {
        CSheet sheet;
        row->OnDrawRowMarker(sheet.DC(), CRect(0, 0, 20, 20));
        ASSERT_LT(sheet.Count(CRect(0, 0, 20, 20), kPaper), 400) << "on screen it is drawn";
    }
    grid.SetPrinting(TRUE);
    CSheet sheet;
    row->OnDrawRowMarker(sheet.DC(), CRect(0, 0, 20, 20));
    EXPECT_EQ(sheet.Count(CRect(0, 0, 20, 20), kPaper), 400);
    grid.SetPrinting(FALSE);
}

namespace {

// A grid of one row of one item, for the item's own drawing.
struct OneItemGrid {
    OneItemGrid() {
        grid.AddRow(NumberRow(1), FALSE);
        item = grid.GetRow(0)->GetItem(0);
    }
    CRuzaGridCtrl grid;
    CRuzaGridItem* item = nullptr;
};

// A strip of four icons of 8 x 8, each one solid colour.
const COLORREF kIconColors[4] = {RGB(250, 0, 0), RGB(0, 250, 0), RGB(0, 0, 250), RGB(250, 250, 0)};

void AddIconSet(CRuzaGridCtrl& grid, BOOL bReverse, int nAlign) {
    CRuzaGridDataStateIconSet* set = new CRuzaGridDataStateIconSet;
    set->m_bReverseOrder = bReverse;
    set->m_nAlign = nAlign;
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap strip;
    strip.CreateBitmap(32, 8, 1, 32, NULL);
    CBitmap* old = dc.SelectObject(&strip);
    for (int i = 0; i < 4; ++i) dc.FillSolidRect(CRect(i * 8, 0, i * 8 + 8, 8), kIconColors[i]);
    dc.SelectObject(old);
    set->m_Images.SetImageSize(CSize(8, 8));
    set->m_Images.AddImage((HBITMAP)strip.Detach());
    grid.SetColumnIconSet(0, set);
}

}  // namespace

TEST(GridCellDrawing, ColourScaleFromLowThroughMiddleToHigh) {
    auto scale = [](int value) {
        OneItemGrid g;
        g.item->SetColorScaleValue(value);
        CSheet sheet;
        g.item->OnDrawColorScale(sheet.DC(), CRect(10, 10, 60, 30));
        EXPECT_EQ(sheet.At(60, 20), kPaper) << value;
        return sheet.At(30, 20);
    };
    EXPECT_EQ(scale(-1), kPaper) << "no scale";
    EXPECT_EQ(scale(50), (COLORREF)0x84EBFF) << "the middle colour";
    EXPECT_EQ(scale(150), scale(100)) << "counts as 100";
    // The low end is red, the high end green, and a quarter lies between
    // the low end and the middle.
    const COLORREF low = scale(0), quarter = scale(25), high = scale(100);
    EXPECT_GT(GetRValue(low), GetGValue(low));
    EXPECT_GT(GetRValue(low), GetBValue(low));
    EXPECT_GT(GetGValue(high), GetRValue(high));
    EXPECT_GT(GetGValue(high), GetBValue(high));
    EXPECT_GT(GetGValue(quarter), GetGValue(low));
    EXPECT_LT(GetGValue(quarter), GetGValue((COLORREF)0x84EBFF));
}

TEST(GridCellDrawing, ASelectedCellOnALightColourScaleWritesInButtonText) {
    // The text colour of a selected cell of a focused grid: the
    // selection's, unless the cell shows a light colour scale.
    struct Case {
        const char* name;
        int scale;
        bool dark;
        bool buttonText;
    };
    const Case cases[] = {
        {"no scale", -1, false, false},
        {"a light scale (the middle colour)", 50, false, true},
        {"a dark scale", 0, true, false},
    };
    COLORREF selectionText = (COLORREF)-1;
    for (const Case& c : cases) {
        OneItemGrid g;
        if (c.dark) {
            RUZA_GRID_COLOR_DATA data;
            data.m_clrColorScaleLow = RGB(0, 0, 90);
            data.m_clrColorScaleMid = RGB(0, 40, 90);
            data.m_clrColorScaleHigh = RGB(0, 80, 90);
            GridPeer::SetColorTheme(g.grid, data);
        }
        g.grid.SetFocused(TRUE);
        g.item->SetSelected(TRUE);
        g.item->SetColorScaleValue(c.scale);
        CSheet sheet;
        const COLORREF text = g.item->OnFillBackground(sheet.DC(), CRect(10, 10, 60, 30));
        if (c.scale < 0) selectionText = text;
        ASSERT_NE(selectionText, GetGlobalData().colorButtonText);
        EXPECT_EQ(text, c.buttonText ? GetGlobalData().colorButtonText : selectionText) << c.name;
    }
    // Without the focus too, a cell's own text colour gives way to the
    // selection's.
    OneItemGrid g;
    g.grid.SetFocused(FALSE);
    g.item->SetSelected(TRUE);
    CSheet sheet;
    const COLORREF selection = g.item->OnFillBackground(sheet.DC(), CRect(10, 10, 60, 30));
    g.item->SetTextColor(RGB(0, 160, 0), FALSE);
    EXPECT_EQ(g.item->OnFillBackground(sheet.DC(), CRect(10, 10, 60, 30)), selection);
}

TEST(GridCellDrawing, ACurrentCellsBackgroundStopsAtItsButton) {
    // The grid's background in a colour of its own, to tell it from paper.
    constexpr COLORREF kBack = RGB(200, 230, 250);
    OneItemGrid g;
    RUZA_GRID_COLOR_DATA data;
    data.m_clrBackground = kBack;
    GridPeer::SetColorTheme(g.grid, data);
    gridtest::GridWindow window(g.grid);
    g.grid.AdjustLayout();
    ASSERT_GT(g.grid.GetButtonWidth(), 6);
    const CRect cell(10, 10, 110, 30);
    g.item->SetItemRect(cell);
    g.item->SetFlags(g.item->GetFlags() | CRuzaGridItem::kHasList);
    GridPeer::SetSelItem(g.grid, g.item);
    GridPeer::SetCurSelItemID(g.grid, CRuzaGridItemID(0, 0));
    g.item->Select(TRUE);
    const CRect button = g.item->GetDropButtonRect();
    ASSERT_FALSE(button.IsRectEmpty());
    ASSERT_EQ(button.right, cell.right);

    CSheet sheet;
    g.item->OnFillBackground(sheet.DC(), cell);
    ASSERT_EQ(sheet.At(button.left - 3, 20), kBack) << "the cell is filled up to the button";
    EXPECT_EQ(sheet.Count(CRect(button.left, cell.top, cell.right, cell.bottom), kPaper),
              (cell.right - button.left) * cell.Height())
        << "the button's part is left to the button";

    // Not the current cell: the whole cell.
    GridPeer::SetSelItem(g.grid, NULL);
    CSheet other;
    g.item->OnFillBackground(other.DC(), cell);
    EXPECT_NE(other.At(button.left + 2, 20), kPaper);
    EXPECT_NE(other.At(button.left - 3, 20), kPaper);
}

TEST(GridCellDrawing, DataBarAsWideAsItsShare) {
    constexpr COLORREF kFill = 0xF9DDCD;
    constexpr COLORREF kFrame = 0xF3BB9C;
    // The cell 0..102 wide loses a pixel each side: 100 pixels for 100%.
    struct Case {
        int value;
        int barRight;  // the bar's right edge; 0: no bar
    };
    const Case cases[] = {{-1, 0}, {0, 2}, {1, 2}, {50, 51}, {100, 101}, {101, 0}};
    for (const Case& c : cases) {
        OneItemGrid g;
        g.item->SetDataBarValue(c.value);
        CSheet sheet;
        g.item->OnDrawDataBar(sheet.DC(), CRect(0, 0, 102, 20));
        if (c.barRight == 0) {
            EXPECT_EQ(sheet.Count(CRect(0, 0, 102, 20), kPaper), 102 * 20) << c.value;
            continue;
        }
        EXPECT_EQ(sheet.At(1, 10), kFrame) << c.value;
        EXPECT_EQ(sheet.At(c.barRight - 1, 10), kFrame) << c.value;
        EXPECT_EQ(sheet.At(c.barRight, 10), kPaper) << c.value;
        if (c.barRight > 4) {
            EXPECT_EQ(sheet.At(c.barRight / 2, 10), kFill) << c.value;
        }
        EXPECT_EQ(sheet.At(10, 1), kPaper) << "the top moves down one more" << c.value;
    }
}

TEST(GridCellDrawing, StateIconByValueOrderAndSide) {
    struct Case {
        int value;
        BOOL reverse;
        int align;
        int icon;
        bool right;
    };
    const Case cases[] = {
        {0, FALSE, 0, 0, false},  {24, FALSE, 0, 0, false}, {25, FALSE, 0, 1, false},
        {100, FALSE, 0, 3, false}, {100, TRUE, 0, 0, false}, {0, TRUE, 1, 3, true},
    };
    for (const Case& c : cases) {
        OneItemGrid g;
        AddIconSet(g.grid, c.reverse, c.align);
        g.item->SetStateIconValue(c.value);
        CSheet sheet;
        CRect rect(10, 10, 110, 30);
        g.item->OnDrawStateIcon(sheet.DC(), rect);
        // Three pixels in from its side, centred below a top moved down one.
        const int x = c.right ? 110 - 3 - 4 : 10 + 3 + 4;
        EXPECT_EQ(sheet.At(x, 21), kIconColors[c.icon]) << c.value << " " << c.reverse;
        // The text keeps what is left.
        EXPECT_EQ(rect, c.right ? CRect(10, 10, 110 - 11, 30) : CRect(10 + 11, 10, 110, 30)) << c.value;
    }
    // Outside 0..100 nothing.
    OneItemGrid g;
    AddIconSet(g.grid, FALSE, 0);
    g.item->SetStateIconValue(-1);
    CSheet sheet;
    CRect rect(10, 10, 110, 30);
    g.item->OnDrawStateIcon(sheet.DC(), rect);
    EXPECT_EQ(rect, CRect(10, 10, 110, 30));
    EXPECT_EQ(sheet.Count(CRect(0, 0, 200, 120), kPaper), 200 * 120);
}

TEST(GridCellDrawing, MultiLineItemsKeepTheirLineBreaksAndWrapWithWordWrap) {
    // The number of text lines an item draws, by its flags: one line
    // unless multi-line; a multi-line item keeps its line breaks and wraps
    // long lines with word wrap.
    struct Case {
        const char* name;
        DWORD flags;
        LPCWSTR text;
        int width;
        int lines;
    };
    const Case cases[] = {
        {"single line", 0x20, L"AAAA\nBBBB", 150, 1},
        {"line breaks kept", 0x210, L"AAAA\nBBBB", 150, 2},
        {"a long line on one line", 0x20, L"AAAA BBBB CCCC DDDD", 50, 1},
        {"a long line wrapped", 0x610, L"AAAA BBBB CCCC DDDD", 50, 4},
    };
    for (const Case& c : cases) {
        OneItemGrid g;
        gridtest::Text value(c.text);
        g.item->EmptyValue(FALSE);
        g.item->SetValue(value.v, FALSE);
        g.item->SetFlags(c.flags);
        g.item->SetTextColor(kInk, FALSE);
        CSheet sheet;
        sheet.DC()->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
        sheet.DC()->SetBkMode(TRANSPARENT);
        g.item->OnDrawValue(sheet.DC(), CRect(10, 10, 10 + c.width, 110));
        // Bands of pixel rows that hold text: one per drawn line.
        const COLORREF back = sheet.At(10 + c.width - 1, 109);
        int bands = 0;
        bool inBand = false;
        for (int y = 10; y < 110; ++y) {
            const bool ink = sheet.Count(CRect(10, y, 10 + c.width, y + 1), back) < c.width;
            if (ink && !inBand) ++bands;
            inBand = ink;
        }
        EXPECT_EQ(bands, c.lines) << c.name;
    }
}

TEST(GridCellDrawing, AnImageThatDoesNotFitIsLeftOut) {
    OneItemGrid g;
    CImageList images;
    ASSERT_TRUE(MakeSolidImages(images, kInk));
    g.grid.SetImageList(&images);
    g.item->SetImage(0, FALSE);
    {
        CSheet sheet;
        CRect rect(10, 10, 50, 30);
        g.item->OnDrawIcon(sheet.DC(), rect);
        EXPECT_EQ(rect.left, 26);
        EXPECT_EQ(sheet.At(11, 20), kInk);
    }
    CSheet sheet;
    CRect rect(10, 10, 20, 30);
    g.item->OnDrawIcon(sheet.DC(), rect);
    EXPECT_EQ(rect.left, 10) << "the text keeps the whole width";
    EXPECT_EQ(sheet.Count(CRect(0, 0, 200, 120), kInk), 0);
    g.grid.SetImageList(NULL);
}

namespace {

std::unique_ptr<CRuzaGridRow> AutoGroupRow(CRuzaGridCtrl& grid) {
    auto row = std::make_unique<CRuzaGridRow>(CString(_T("g")));
    row->SetFlags(row->GetFlags() | CRuzaGridRow::kAutoGroup);
    row->SetOwnerList(&grid);
    return row;
}

}  // namespace

TEST(GridCellDrawing, ExpandBoxShowsMinusOnlyForAnExpandedRowWithSubRows) {
    struct Case {
        const char* name;
        bool subRows;
        bool expanded;
        bool plus;
    };
    const Case cases[] = {
        {"expanded with sub-rows", true, true, false},
        {"collapsed with sub-rows", true, false, true},
        {"expanded without sub-rows", false, true, true},
    };
    for (const Case& c : cases) {
        CRuzaGridCtrl grid;
        CRuzaGridRow* group = grid.CreateGroupRow(_T("group"));
        grid.AddRow(group, FALSE);
        if (c.subRows) {
            ASSERT_TRUE(group->AddSubItem(NumberRow(1), FALSE));
        }
        group->SetExpandedFlag(c.expanded);
        CSheet sheet;
        const CRect rect(0, 0, 21, 21);
        group->OnDrawExpandBox(sheet.DC(), rect);
        const CPoint centre = rect.CenterPoint();
        EXPECT_NE(sheet.At(centre.x - 2, centre.y), kPaper) << c.name << ": the minus stroke";
        EXPECT_EQ(sheet.At(centre.x, centre.y - 2) != kPaper, c.plus) << c.name << ": the plus stroke";
        EXPECT_EQ(sheet.Count(CRect(0, 0, 21, 5), kPaper), 21 * 5) << c.name << ": a box of 9 centred";
    }
}

TEST(GridCellDrawing, TheExpandBoxTakesTheGroupTextColourOnlyOnAGroupFill) {
    // The box's frame (9 pixels centred in the cell): the scheme's group
    // text colour when the group block has both a fill and a text colour,
    // else the button text colour.
    constexpr COLORREF kGroupText = RGB(10, 120, 30), kGroupFill = RGB(250, 240, 200);
    struct Case {
        const char* name;
        bool fill, text;
        bool groupColour;
    };
    const Case cases[] = {
        {"fill and text", true, true, true},
        {"text without a fill", false, true, false},
        {"fill without a text", true, false, false},
        {"neither", false, false, false},
    };
    for (const Case& c : cases) {
        CRuzaGridCtrl grid;
        RUZA_GRID_COLOR_DATA data;
        if (c.fill) data.m_GroupColors.m_clrFill = kGroupFill;
        if (c.text) data.m_GroupColors.m_clrText = kGroupText;
        GridPeer::SetColorTheme(grid, data);
        CRuzaGridRow* group = grid.CreateGroupRow(_T("group"));
        grid.AddRow(group, FALSE);
        ASSERT_TRUE(group->AddSubItem(NumberRow(1), FALSE));
        CSheet sheet;
        const CRect rect(0, 0, 21, 21);
        group->OnDrawExpandBox(sheet.DC(), rect);
        const CPoint centre = rect.CenterPoint();
        EXPECT_EQ(sheet.At(centre.x - 4, centre.y), c.groupColour ? kGroupText : GetGlobalData().colorButtonText)
            << c.name;
    }
}

TEST(GridCellDrawing, GroupNameIsCutWithAnEllipsisAndMarkedForTheTooltip) {
    CRuzaGridCtrl grid;
    // A group row made by grouping, named "Group" without group columns.
    std::unique_ptr<CRuzaGridRow> owned = AutoGroupRow(grid);
    CRuzaGridRow* group = owned.get();
    CSheet sheet;
    sheet.DC()->SelectObject(CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    group->OnDrawName(sheet.DC(), CRect(0, 0, 200, 20));
    EXPECT_FALSE(group->IsNameClipped());
    EXPECT_EQ(group->GetNameTooltip(), CString());
    group->OnDrawName(sheet.DC(), CRect(0, 30, 20, 50));
    EXPECT_TRUE(group->IsNameClipped());
    EXPECT_EQ(group->GetNameTooltip(), CString(_T("Group")));
    EXPECT_EQ(sheet.Count(CRect(20, 30, 200, 50), kPaper), 180 * 20) << "nothing beyond the rectangle";
}

TEST(GridCellDrawing, SelectedGroupNameTakesTheSchemeSelectionColours) {
    constexpr COLORREF kActive = RGB(10, 200, 30);
    constexpr COLORREF kInactive = RGB(200, 10, 230);
    CRuzaGridCtrl grid;
    RUZA_GRID_COLOR_DATA colors;
    colors.m_GroupSelColors.m_clrFill = kActive;
    colors.m_GroupSelColorsInactive.m_clrFill = kInactive;
    GridPeer::SetColorTheme(grid, colors);
    std::unique_ptr<CRuzaGridRow> owned = AutoGroupRow(grid);
    CRuzaGridRow* group = owned.get();
    const CRect rect(0, 0, 100, 20);
    const CPoint probe(90, 10);
    {
        CSheet sheet;
        group->OnDrawName(sheet.DC(), rect);
        EXPECT_EQ(sheet.At(probe.x, probe.y), kPaper) << "not selected";
    }
    group->SetSelected(TRUE);
    grid.SetFocused(TRUE);
    {
        CSheet sheet;
        group->OnDrawName(sheet.DC(), rect);
        EXPECT_EQ(sheet.At(probe.x, probe.y), kActive);
        EXPECT_EQ(sheet.At(probe.x, 0), kPaper) << "the top moves down one";
    }
    grid.SetFocused(FALSE);
    {
        CSheet sheet;
        group->OnDrawName(sheet.DC(), rect);
        EXPECT_EQ(sheet.At(probe.x, probe.y), kInactive);
    }
    // Highlighting the active item: a frame round the text instead.
    GridPeer::SetHighlightActiveItem(grid, TRUE);
    CSheet sheet;
    group->OnDrawName(sheet.DC(), rect);
    EXPECT_EQ(sheet.At(probe.x, probe.y), kPaper);
    EXPECT_EQ(sheet.Count(CRect(0, 0, 100, 20), kInactive) + sheet.Count(CRect(0, 0, 100, 20), kActive), 0);
}
