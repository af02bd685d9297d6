// The grid's colour record and the pens the grid makes from it.
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "tests/ui/grid/GridTestPeer.h"

#include <gtest/gtest.h>

namespace {
class CProbeGrid : public CRuzaGridCtrl {
public:
    COLORREF PenColor(CPen& pen) {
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
    grid.InitColors();
    EXPECT_EQ(RGB(1, 2, 3), grid.HLine());
    EXPECT_EQ(GetGlobalData().colorButtonFace, grid.VLine());
}
