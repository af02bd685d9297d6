// The grid's colour record and the pens the grid makes from it.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridRow.h"
#include "GridTestSupport.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <gtest/gtest.h>

namespace {
// Reads the grid's pens back as colours. The tests create no window for it; calling InitColors is
// enough to make the pens.
class CProbeGrid : public CRuzaGridCtrl {
public:
    COLORREF PenColor(CPen& pen) {
        // Zeroed first, so a pen that cannot be read gives black and not a random colour.
        LOGPEN info = {};
        pen.GetLogPen(&info);
        return info.lopnColor;
    }
    COLORREF HLine() { return PenColor(GridPeer::GetHorzLinePen(*this)); }
    COLORREF VLine() { return PenColor(GridPeer::GetVertLinePen(*this)); }
};
}  // namespace

TEST(GridColors, RecordStartsUnsetWithAngle90) {
    RUZA_GRID_COLOR_DATA data;
    // An unset colour is -1 and not 0, because 0 is black, a colour a scheme may well want. The
    // angle is the one field checked here that starts with a usable value.
    EXPECT_EQ((COLORREF)-1, data.m_clrBackground);
    EXPECT_EQ((COLORREF)-1, data.m_SelColors.m_clrBorder);
    EXPECT_EQ(90, data.m_OffsetColors.m_nGradientAngle);
    EXPECT_EQ((COLORREF)-1, data.m_clrPreviewText);
}

TEST(GridColors, LinePensTakeTheRecordOrButtonFace) {
    CProbeGrid grid;
    grid.InitColors();
    EXPECT_EQ(GetGlobalData().colorButtonFace, grid.HLine());
    RUZA_GRID_COLOR_DATA data;
    data.m_clrHLine = RGB(1, 2, 3);
    GridPeer::SetColorTheme(grid, data);
    // The pens are made in InitColors, so after a new record is set it runs again before they are
    // read.
    grid.InitColors();
    EXPECT_EQ(RGB(1, 2, 3), grid.HLine());
    // The record sets only the horizontal line. The vertical pen still has the button face, so
    // each pen falls back by itself.
    EXPECT_EQ(GetGlobalData().colorButtonFace, grid.VLine());
}

TEST(GridColors, ABlockPaintsItsFillThenItsFrameUnlessTheFrameIsLeftOut) {
    // A 20 x 20 white sheet; what a block paints on it.
    const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200);
    struct Case {
        const char* name;
        COLORREF fill, gradient, border;
        BOOL noBorder;
        BOOL painted;
        COLORREF middle, edge;  // at (10, 10) and on the left edge (0, 10)
    };
    // The fill decides whether anything is painted: without one even a given frame colour is
    // ignored and Draw answers FALSE. The second and third case differ only in the last argument,
    // which leaves out the frame and lets the fill reach the edge pixel.
    const Case cases[] = {
        {"a frame without a fill draws nothing", (COLORREF)-1, (COLORREF)-1, kBlue, FALSE, FALSE, kWhite, kWhite},
        {"fill and frame", kRed, (COLORREF)-1, kBlue, FALSE, TRUE, kRed, kBlue},
        {"the frame left out", kRed, (COLORREF)-1, kBlue, TRUE, TRUE, kRed, kRed},
        {"a fill alone", kRed, (COLORREF)-1, (COLORREF)-1, FALSE, TRUE, kRed, kRed},
    };
    for (const Case& c : cases) {
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        CBitmap bitmap;
        bitmap.CreateBitmap(20, 20, 1, 32, NULL);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        // White is none of the block's colours, so a pixel that is still white was not painted.
        dc.FillSolidRect(CRect(0, 0, 20, 20), kWhite);
        RUZA_GRID_COLOR_DATA::ColorData block;
        block.m_clrFill = c.fill;
        block.m_clrFillGradient = c.gradient;
        block.m_clrBorder = c.border;
        EXPECT_EQ(block.Draw(&dc, CRect(0, 0, 20, 20), c.noBorder), c.painted) << c.name;
        EXPECT_EQ(dc.GetPixel(10, 10), c.middle) << c.name;
        EXPECT_EQ(dc.GetPixel(0, 10), c.edge) << c.name;
        // The bitmap is declared after the DC and is destroyed before it, so it has to be out of
        // the DC by then; GDI does not delete a selected bitmap.
        dc.SelectObject(pOld);
    }

    // A gradient at 90 degrees runs from top to bottom: each line is one
    // colour, the two ends are the two colours' sides.
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(20, 20, 1, 32, NULL);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // The angle is not set here, so the gradient runs at the block's own default. No frame is set
    // either, which leaves the outermost lines to the fill.
    RUZA_GRID_COLOR_DATA::ColorData block;
    block.m_clrFill = kRed;
    block.m_clrFillGradient = kBlue;
    ASSERT_TRUE(block.Draw(&dc, CRect(0, 0, 20, 20)));
    // Two points far apart on the same line must match at the top, in the middle and at the
    // bottom. A gradient running sideways or at a slant would fail this.
    for (int y : {1, 10, 18}) {
        EXPECT_EQ(dc.GetPixel(2, y), dc.GetPixel(17, y)) << "line " << y;
    }
    const COLORREF top = dc.GetPixel(10, 0), bottom = dc.GetPixel(10, 19);
    EXPECT_NE(top, bottom);
    // Compares red with blue at each end, as exact end colours depend on how the steps are
    // rounded. Which end is red is left open; the ends only have to lean to different colours.
    const bool topRed = GetRValue(top) > GetBValue(top), bottomRed = GetRValue(bottom) > GetBValue(bottom);
    EXPECT_NE(topRed, bottomRed) << "one end leans to each colour";
    dc.SelectObject(pOld);
}

TEST(GridColors, AnEditorTakesTheSchemesColoursOrTheWindowsForAnItemThatCannotBeEdited) {
    // What an item answers its editor's colour request with: the scheme's
    // text colour and background brush first; without a background, the
    // window colour for a typed value that may not be edited; else nothing.
    const COLORREF kMarker = RGB(9, 9, 9);
    struct Case {
        const char* name;
        bool scheme;
        VARTYPE vt;
        BOOL enabled, editable;
        COLORREF text, back;  // what the DC holds afterwards
        enum { Grid, Window, None } brush;
    };
    CRuzaSystemData& sys = GetGlobalData();
    ASSERT_NE(sys.hbrWindow, (HBRUSH)NULL);
    // The scheme wins even over a disabled item. Without a scheme, text, number and boolean items
    // that are disabled or not editable get the window colour, and they leave the text colour
    // alone. The disabled date shows that the type counts too: it gets no brush.
    const Case cases[] = {
        {"scheme colours", true, VT_BSTR, TRUE, TRUE, RGB(1, 2, 3), RGB(4, 5, 6), Case::Grid},
        {"scheme colours win over a disabled item", true, VT_BSTR, FALSE, TRUE, RGB(1, 2, 3), RGB(4, 5, 6), Case::Grid},
        {"a disabled text", false, VT_BSTR, FALSE, TRUE, kMarker, sys.colorWindow, Case::Window},
        {"a number that may not be edited", false, VT_I4, TRUE, FALSE, kMarker, sys.colorWindow, Case::Window},
        {"a boolean that may not be edited", false, VT_BOOL, TRUE, FALSE, kMarker, sys.colorWindow, Case::Window},
        {"an editable text", false, VT_BSTR, TRUE, TRUE, kMarker, kMarker, Case::None},
        {"a disabled date", false, VT_DATE, FALSE, TRUE, kMarker, kMarker, Case::None},
    };
    for (const Case& c : cases) {
        CRuzaGridCtrl grid;
        if (c.scheme) {
            RUZA_GRID_COLOR_DATA data;
            data.m_clrText = RGB(1, 2, 3);
            data.m_clrBackground = RGB(4, 5, 6);
            GridPeer::SetColorTheme(grid, data);
        }
        grid.InitColors();
        VARIANT value;
        VariantInit(&value);
        value.vt = c.vt;
        if (c.vt == VT_BSTR) value.bstrVal = SysAllocString(L"x");
        CRuzaGridItem* item = new CRuzaGridItem(value);
        // Frees the test's own string before the item is used, so the item has to work from a copy
        // of its own.
        VariantClear(&value);
        item->Enable(c.enabled);
        item->AllowEdit(c.editable);
        CRuzaGridRow* row = new CRuzaGridRow;
        row->AddItem(item);
        // The item finds the scheme's colours through the grid, so it has to sit in a row of that
        // grid before it is asked.
        grid.AddRow(row, FALSE);

        CDC dc;
        dc.CreateCompatibleDC(NULL);
        dc.SetTextColor(kMarker);
        dc.SetBkColor(kMarker);
        // Asked directly, with no editor window involved: the answer depends only on the item, its
        // grid and the DC.
        const HBRUSH brush = item->OnCtlColor(&dc, CTLCOLOR_EDIT);
        EXPECT_EQ(dc.GetTextColor(), c.text) << c.name;
        EXPECT_EQ(dc.GetBkColor(), c.back) << c.name;
        switch (c.brush) {
        case Case::Grid:
            EXPECT_NE(brush, (HBRUSH)NULL) << c.name;
            // The scheme's brush is checked only as being there and not being the window brush.
            // Its colour shows in the DC's background checked above.
            EXPECT_NE(brush, sys.hbrWindow) << c.name;
            break;
        case Case::Window:
            EXPECT_EQ(brush, sys.hbrWindow) << c.name;
            break;
        case Case::None:
            EXPECT_EQ(brush, (HBRUSH)NULL) << c.name;
            break;
        }
    }
}

TEST(GridColors, ARowAnswersItsEditorWithItsGroupsColoursTheBackgroundOrItsFirstItem) {
    // What a row answers its editor's colour request with: a group row the
    // scheme's group fill and brush, any row the background and its brush,
    // else what its first item answers (the window colour for a number
    // that may not be edited); the scheme's text colour in every case. A
    // row without items answers for the background itself.
    const COLORREF kMarker = RGB(9, 9, 9), kText = RGB(1, 2, 3), kBack = RGB(4, 5, 6), kGroup = RGB(7, 8, 9);
    struct Case {
        const char* name;
        bool group, groupFill, background, items;
        COLORREF text, back, brush;  // the DC's colours afterwards and the brush's colour
    };
    CRuzaSystemData& sys = GetGlobalData();
    // The cases walk down the order of preference: group fill, then background, then the first
    // item. A group fill does nothing for a plain row, and a group row without one falls through
    // to the background.
    const Case cases[] = {
        {"a group row", true, true, true, true, kText, kGroup, kGroup},
        {"a plain row", false, true, true, true, kText, kBack, kBack},
        {"a plain row without items", false, true, true, false, kText, kBack, kBack},
        {"a group row without a group fill", true, false, true, true, kText, kBack, kBack},
        {"a row without either", true, false, false, true, kText, sys.colorWindow, sys.colorWindow},
    };
    for (const Case& c : cases) {
        CRuzaGridCtrl grid;
        RUZA_GRID_COLOR_DATA data;
        data.m_clrText = kText;
        // A colour that is not set here stays at -1, which is how the grid sees a scheme that
        // leaves it out.
        if (c.background) data.m_clrBackground = kBack;
        if (c.groupFill) data.m_GroupColors.m_clrFill = kGroup;
        GridPeer::SetColorTheme(grid, data);
        grid.InitColors();
        CRuzaGridRow* row = new CRuzaGridRow;
        if (c.items) {
            CRuzaGridItem* item = new CRuzaGridItem(gridtest::I4(5));
            // With no background in the scheme, a number that may not be edited answers with the
            // window colour. That makes the last case show that the row passed the question on to
            // its item.
            item->AllowEdit(FALSE);
            row->AddItem(item);
        }
        row->SetGroup(c.group);
        grid.AddRow(row, FALSE);

        CDC dc;
        dc.CreateCompatibleDC(NULL);
        dc.SetTextColor(kMarker);
        dc.SetBkColor(kMarker);
        const HBRUSH brush = row->OnCtlColor(&dc, CTLCOLOR_EDIT);
        EXPECT_EQ(dc.GetTextColor(), c.text) << c.name;
        EXPECT_EQ(dc.GetBkColor(), c.back) << c.name;
        LOGBRUSH lb = {};
        // Reads the colour back from the brush handle. A null brush gives 0 bytes instead of the
        // structure's size, so this also checks that the row returned a brush at all.
        ASSERT_EQ(::GetObject(brush, sizeof lb, &lb), (int)sizeof lb) << c.name;
        EXPECT_EQ(lb.lbColor, c.brush) << c.name;
    }
}

