// The grid window's fonts (WM_SETFONT, WM_GETFONT, the settings that rebuild
// them), a style change, the header tooltips asked for by the tooltip
// control, and the owner's answer to a coming change of cells.
#include "GridWindowSupport.h"

#include "controls/tooltip.h"
#include "ui/foundation/RuzaTooltipFactory.h"
#include "tests/ui/grid/GridTestPeer.h"

using namespace gridwnd;

namespace {

HFONT MakeFont(int nHeight) {
    LOGFONT lf = {};
    lf.lfHeight = nHeight;
    lf.lfWeight = FW_NORMAL;
    lstrcpy(lf.lfFaceName, _T("Sans"));
    return ::CreateFontIndirect(&lf);
}

int TextHeight(CWnd& wnd, HFONT hFont) {
    CClientDC dc(&wnd);
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), hFont);
    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    ::SelectObject(dc.GetSafeHdc(), old);
    return tm.tmHeight;
}

// Asks the grid for the header tooltip text with the cursor at a client
// point, the way the tooltip control does; empty when the grid gives none.
CString AskHeaderTip(CRuzaGridCtrl& grid, CPoint ptClient, HWND hFrom = NULL) {
    CPoint pt = ptClient;
    grid.ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
    NMTTDISPINFO info = {};
    info.hdr.hwndFrom = hFrom != NULL ? hFrom : grid.GetToolTipCtrl()->GetSafeHwnd();
    info.hdr.idFrom = CRuzaGridCtrl::kHeaderToolId;
    info.hdr.code = TTN_NEEDTEXT;
    grid.SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
    return info.lpszText != NULL ? CString(info.lpszText) : CString();
}

// A grid whose font can change without telling it.
class CFontGrid : public CRuzaGridCtrl {
public:
    void ChangeFontQuietly(HFONT hFont) { m_hFont = hFont; }
    HFONT Font() const { return m_hFont; }
};

}  // namespace

TEST(GridWindowFonts, SetFontMeasuresAgainAndOnlyThreeSettingsRebuild) {
    COwnerWnd owner;
    CFontGrid grid;
    CreateIn(grid, owner);
    const HFONT hBig = MakeFont(-30);
    const HFONT hSmall = MakeFont(-10);
    ASSERT_NE(TextHeight(grid, hBig), TextHeight(grid, hSmall));

    grid.SendMessage(WM_SETFONT, (WPARAM)hBig, TRUE);
    EXPECT_EQ((HFONT)grid.SendMessage(WM_GETFONT), hBig);
    const int nBig = TextHeight(grid, hBig) + 4;
    EXPECT_EQ(GridPeer::GetBaseHeight(grid), nBig);
    EXPECT_EQ(grid.GetRowHeight(), nBig);
    EXPECT_EQ(grid.GetHeaderRect().Height(), nBig + 4) << "laid out with the new height";
    LOGFONT lf = {};
    grid.GetBoldFont(TRUE)->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -30);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);

    // The font changes behind the grid's back: a setting that is not one
    // of the three leaves the metrics alone, one of them measures again.
    grid.ChangeFontQuietly(hSmall);
    for (UINT uCode : {0x0u, 0x1Fu, 0x2Bu}) {
        grid.SendMessage(WM_SETTINGCHANGE, uCode, 0);
        EXPECT_EQ(GridPeer::GetBaseHeight(grid), nBig) << uCode;
    }
    for (UINT uCode : {0x22u, 0x2Au, 0x2Fu}) {
        grid.ChangeFontQuietly(uCode == 0x2A ? hBig : hSmall);
        grid.SendMessage(WM_SETTINGCHANGE, uCode, 0);
        EXPECT_EQ(GridPeer::GetBaseHeight(grid), TextHeight(grid, grid.Font()) + 4) << uCode;
        grid.GetBoldFont(TRUE)->GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, uCode == 0x2A ? -30 : -10) << uCode;
    }
    grid.DestroyWindow();
    ::DeleteObject(hBig);
    ::DeleteObject(hSmall);
}

TEST(GridWindowFonts, AStyleChangeLaysTheRowsOutAgain) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    AddColumns(grid, 2);
    grid.AdjustLayout();
    // No layout is asked for: the row waits for the next one.
    CRuzaGridRow* row = NumberRow(2);
    grid.AddRow(row, FALSE);
    ASSERT_TRUE(row->GetRect().IsRectEmpty());
    STYLESTRUCT style = {(DWORD)grid.GetStyle(), (DWORD)(grid.GetStyle() | WS_BORDER)};
    grid.SendMessage(WM_STYLECHANGED, GWL_STYLE, (LPARAM)&style);
    EXPECT_FALSE(row->GetRect().IsRectEmpty());
    EXPECT_EQ(row->GetRect().top, grid.GetListRect().top - 1);
    EXPECT_FALSE(GridPeer::IsRebuildTerminalItems(grid));
}

TEST(GridWindowTips, HeaderTooltipNamesACutColumnOnly) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    grid.InsertColumn(0, _T("A column name far too long for its place"), 40);
    grid.InsertColumn(1, _T("Id"), 80);
    grid.AdjustLayout();
    ASSERT_NE(grid.GetToolTipCtrl(), nullptr);
    { Painted painted(grid); }  // the header learns which names were cut
    CRect rect0, rect1;
    grid.GetColumnsInfo().GetColumnRect(0, rect0);
    grid.GetColumnsInfo().GetColumnRect(1, rect1);

    EXPECT_EQ(AskHeaderTip(grid, rect0.CenterPoint()), CString(_T("A column name far too long for its place")));
    EXPECT_EQ(AskHeaderTip(grid, rect1.CenterPoint()), CString()) << "a whole name needs no tip";
    EXPECT_EQ(AskHeaderTip(grid, CPoint(rect1.right + 20, rect1.CenterPoint().y)), CString()) << "no column there";
    EXPECT_EQ(AskHeaderTip(grid, rect0.CenterPoint(), owner.GetSafeHwnd()), CString())
        << "only the grid's own tooltip is answered";

    // Wide enough, the name is whole after the next paint.
    grid.GetColumnsInfo().SetColumnWidth(0, 400);
    grid.AdjustLayout();
    { Painted painted(grid); }
    EXPECT_EQ(AskHeaderTip(grid, rect0.CenterPoint()), CString());
}

TEST(GridWindowTips, UpdatedTooltipsAreMadeAgainForTheHeader) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    ASSERT_NE(grid.GetToolTipCtrl(), nullptr);
    CToolTipCtrl* pOld = grid.GetToolTipCtrl();
    grid.SendMessage(RUZA_UPDATETOOLTIPS, RUZA_TOOLTIP_TYPE_EDIT);  // not the grid's kind
    EXPECT_EQ(grid.GetToolTipCtrl(), pOld);
    grid.SendMessage(RUZA_UPDATETOOLTIPS, RUZA_TOOLTIP_TYPE_GRID);
    ASSERT_NE(grid.GetToolTipCtrl(), nullptr);
    ASSERT_TRUE(::IsWindow(grid.GetToolTipCtrl()->GetSafeHwnd()));
    TOOLINFO info = {};
    info.cbSize = sizeof(info);
    info.hwnd = grid.GetSafeHwnd();
    info.uId = CRuzaGridCtrl::kHeaderToolId;
    ASSERT_TRUE(grid.GetToolTipCtrl()->SendMessage(TTM_GETTOOLINFO, 0, (LPARAM)&info));
    EXPECT_EQ(CRect(info.rect), grid.GetHeaderRect());
    EXPECT_EQ(grid.GetToolTipCtrl()->SendMessage(TTM_GETMAXTIPWIDTH), 640);
}

TEST(GridWindowNotify, TheOwnersAnswerToAComingChangeIsReturned) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    owner.handler = [](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        if (message != WM_NOTIFY) return 0;
        const NMHDR* hdr = (const NMHDR*)lParam;
        const int* fields = (const int*)(hdr + 1);
        // top, left, bottom, right, state
        return (int)hdr->code == -100 ? 1000 * fields[0] + 100 * fields[1] + 10 * fields[2] + fields[3] : 0;
    };
    EXPECT_EQ(grid.SendItemChangingNotify(CRuzaGridRange(1, 2, 3, 4), TRUE), 2000 + 100 + 40 + 3);
    EXPECT_EQ(owner.received.back().nNotifyCode, -100);
}

TEST(GridWindowColours, ASystemColourChangeMakesBrushesAndPensAgain) {
    COwnerWnd owner;
    CRuzaGridCtrl grid;
    CreateIn(grid, owner);
    EXPECT_EQ(GridPeer::GetBackgroundBrush(grid).GetSafeHandle(), nullptr) << "no scheme background";
    RUZA_GRID_COLOR_DATA colors;
    colors.m_clrBackground = RGB(1, 2, 3);
    colors.m_clrHLine = RGB(4, 5, 6);
    GridPeer::SetColorTheme(grid, colors);
    grid.SendMessage(WM_SYSCOLORCHANGE);
    ASSERT_NE(GridPeer::GetBackgroundBrush(grid).GetSafeHandle(), nullptr);
    LOGBRUSH brush = {};
    GridPeer::GetBackgroundBrush(grid).GetLogBrush(&brush);
    EXPECT_EQ(brush.lbColor, RGB(1, 2, 3));
    LOGPEN pen = {};
    GridPeer::GetHorzLinePen(grid).GetLogPen(&pen);
    EXPECT_EQ(pen.lopnColor, RGB(4, 5, 6));
}
