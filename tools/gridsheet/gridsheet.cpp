// Fills grids with a few hundred rows of every item kind the grid has (text,
// numbers, dates, booleans, links, colour scales, data bars, state icons,
// images, own colours, multi-line texts, date-time, check-box and colour
// cells) and
// every row kind (plain, group rows with sub-rows, caption, multi-line,
// disabled), shows them in four arrangements (plain with row numbers, a
// selection, the filter bar, a merged area and the drop frame of a drag;
// sorted, with a drag's insert marker; grouped with the group-by box; a
// tree of rows), with a strip below of the column chooser (with hidden
// columns and empty), a header item's drag image and the drop marker, a
// column's filter drop-down with one value unchecked, a colour cell's popup,
// and
// saves one PNG per look for a person to look at.
// Usage: gridsheet [folder]   (default: the build folder); writes
// gridsheet-<look>.png there for each of the ten looks (base, xp, 2003,
// 2007-blue ... 2010-black).
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCaptionRow.h"
#include "ui/grid/RuzaGridCheckItem.h"
#include "ui/controls/ColorPopup.h"
#include "ui/grid/RuzaGridColorItem.h"
#include "ui/grid/RuzaGridColumnChooser.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridDateTimeItem.h"
#include "ui/grid/RuzaGridDataStateIconSet.h"
#include "ui/grid/RuzaGridFilter.h"
#include "ui/grid/RuzaGridFilterPopupMenu.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridMergedCells.h"
#include "ui/grid/RuzaGridURLItem.h"
#include "ui/grid/RuzaHeaderItemDragWnd.h"
#include "ui/grid/RuzaHeaderItemDropWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"
#include "../sheetcommon/LookSheets.h"
#include "GridSheetItems.h"

#include "afx/docview.h"
#include "controls/commdlg.h"
#include "controls/controls.h"
#include "user/display.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr int kGridRows = 300;
constexpr int kGridColumns = 11;
constexpr int kGridWidth = 760;
constexpr int kGridHeight = 300;
constexpr int kGap = 8;
constexpr int kGridSheetWidth = 2 * kGridWidth + 3 * kGap;
constexpr int kStripHeight = 280;  // the chooser, drag image, marker and filter drop-down
constexpr int kGridSheetHeight = 2 * kGridHeight + 4 * kGap + kStripHeight;
constexpr int kIconSize = 14;

const wchar_t* const kStatus[] = {L"Pending..", L"Opening File..", L"Step 2 of 5 ", L"Done", L"Fail"};
const wchar_t* const kGridNames[kGridColumns] = {L"File",  L"Status", L"Count", L"Size",   L"Date",  L"Done",
                                         L"Scale", L"Bar",    L"State", L"Folder", L"Colour"};
const int kWidths[kGridColumns] = {118, 80, 48, 52, 74, 42, 44, 60, 48, 106, 70};
const COLORREF kCellColors[] = {RGB(192, 0, 0), RGB(255, 192, 0), RGB(0, 176, 80), RGB(0, 112, 192)};

VARIANT Value(VARTYPE vt, int i) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    switch (vt) {
    case VT_I4: v.lVal = (i * 37) % 1000; break;
    case VT_R8: v.dblVal = i * 1.25; break;
    case VT_BOOL: v.boolVal = i % 3 == 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_DATE: v.date = 45000.0 + i; break;
    default: break;
    }
    return v;
}

using gridsheets::TextItem;

void AddColumns(CRuzaGridCtrl& grid) {
    for (int c = 0; c < kGridColumns; ++c) grid.InsertColumn(c, kGridNames[c], kWidths[c]);
}

// One row of every item kind; the multi-line row gets a text of three lines.
CRuzaGridRow* MakeRow(CRuzaGridCtrl& grid, int i, int lines = 1) {
    CRuzaGridRow* row = grid.CreateRowObject();
    row->SetLinesNumber(lines);
    wchar_t path[96];
    if (lines > 1)
        swprintf(path, 96, L"C:\\Docs\\report%03d.pdf\nsecond line\nthird line", i);
    else
        swprintf(path, 96, L"C:\\Docs\\report%03d.pdf", i);
    CRuzaGridItem* file = TextItem(path);
    if (lines > 1) file->SetFlags(file->GetFlags() | CRuzaGridItem::kMultiLine);
    file->SetImage(i % 3, FALSE);
    row->AddItem(file);
    CRuzaGridItem* status = TextItem(kStatus[i % 5]);
    if (i % 5 == 3) status->SetTextColor(RGB(0, 128, 0), FALSE);
    if (i % 5 == 4) status->SetBackgroundColor(RGB(255, 200, 200), FALSE);
    // A list to choose from: the current item shows its drop-down button.
    for (const wchar_t* choice : kStatus) status->AddOption(choice);
    status->SetFlags(status->GetFlags() | CRuzaGridItem::kHasList);
    row->AddItem(status);
    const VARTYPE kinds[] = {VT_I4, VT_R8};
    for (VARTYPE vt : kinds) row->AddItem(new CRuzaGridItem(Value(vt, i)));
    CRuzaGridDateTimeItem* date = new CRuzaGridDateTimeItem;
    date->SetDate(45000.0 + i + (i % 24) / 24.0, FALSE);
    date->SetDateTimeParts(i % 3 == 0 ? 0 : CRuzaGridDateTimeItem::kPartDate);
    row->AddItem(date);
    CRuzaGridCheckItem* check = new CRuzaGridCheckItem(i % 3 == 0, i % 4 == 1 ? L"kept" : NULL);
    if (i % 7 == 6) check->Enable(FALSE);
    row->AddItem(check);
    CRuzaGridItem* scale = new CRuzaGridItem(Value(VT_I4, i));
    scale->SetColorScaleValue((i * 7) % 101);
    row->AddItem(scale);
    CRuzaGridItem* bar = new CRuzaGridItem(Value(VT_I4, i));
    bar->SetDataBarValue((i * 13) % 101);
    row->AddItem(bar);
    CRuzaGridItem* state = TextItem(L"");
    state->SetStateIconValue((i * 29) % 101);
    row->AddItem(state);
    wchar_t folder[64];
    swprintf(folder, 64, L"C:\\Out\\REPORT%03d", i);
    row->AddItem(new CRuzaGridURLItem(folder, folder));
    // Every fifth colour cell has no colour: it shows its automatic label.
    CRuzaGridColorItem* color = new CRuzaGridColorItem;
    color->EnableAutomaticButton(L"Auto", RGB(128, 128, 128));
    if (i % 5 != 0) color->SetColor(kCellColors[i % 4]);
    if (i % 7 == 6) color->Enable(FALSE);
    row->AddItem(color);
    return row;
}

void Fill(CRuzaGridCtrl& grid) {
    AddColumns(grid);
    for (int i = 0; i < kGridRows; ++i) grid.AddRow(MakeRow(grid, i, i % 9 == 4 ? 2 : 1), FALSE);
}

// A strip of four state icons: rising bars in four colours.
void MakeStateIcons(CRuzaGridCtrl& grid) {
    CRuzaGridDataStateIconSet* set = new CRuzaGridDataStateIconSet;
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap strip;
    strip.CreateCompatibleBitmap(&screen, 4 * kIconSize, kIconSize);
    CBitmap* old = dc.SelectObject(&strip);
    const COLORREF background = RGB(255, 0, 255);
    dc.FillSolidRect(CRect(0, 0, 4 * kIconSize, kIconSize), background);
    const COLORREF colors[] = {RGB(200, 40, 40), RGB(230, 150, 0), RGB(200, 200, 0), RGB(40, 160, 40)};
    for (int k = 0; k < 4; ++k)
        for (int b = 0; b <= k; ++b)
            dc.FillSolidRect(CRect(k * kIconSize + 1 + b * 3, kIconSize - 3 - b * 3, k * kIconSize + 3 + b * 3, kIconSize - 1),
                             colors[k]);
    dc.SelectObject(old);
    set->m_Images.SetImageSize(CSize(kIconSize, kIconSize));
    set->m_Images.SetTransparentColor(background);
    set->m_Images.AddImage((HBITMAP)strip.Detach());
    grid.SetColumnIconSet(8, set);
}

// Three item images: a page, a folder and a warning sign.
void MakeImages(CImageList& images) {
    images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 0);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 48, 16);
    CBitmap* old = dc.SelectObject(&bitmap);
    const COLORREF mask = RGB(255, 0, 255);
    dc.FillSolidRect(CRect(0, 0, 48, 16), mask);
    dc.FillSolidRect(CRect(3, 1, 13, 15), RGB(90, 90, 90));
    dc.FillSolidRect(CRect(4, 2, 12, 14), RGB(255, 255, 255));
    dc.FillSolidRect(CRect(17, 4, 31, 14), RGB(200, 160, 40));
    dc.FillSolidRect(CRect(17, 2, 23, 4), RGB(200, 160, 40));
    for (int y = 0; y < 12; ++y) dc.FillSolidRect(CRect(40 - y / 2, 2 + y, 41 + y / 2, 3 + y), RGB(230, 60, 30));
    dc.SelectObject(old);
    images.Add(&bitmap, mask);
}

// A tree: group rows made by the grid with sub-rows (one collapsed), a
// caption row, a disabled row and multi-line rows.
void FillTree(CRuzaGridCtrl& grid) {
    AddColumns(grid);
    grid.AddRow(grid.CreateCaptionRow(L"Repaired files, by folder"), FALSE);
    int n = 0;
    for (int g = 0; g < 12; ++g) {
        wchar_t name[32];
        swprintf(name, 32, L"Folder %d", g + 1);
        CRuzaGridRow* group = grid.CreateGroupRow(name);
        grid.AddRow(group, FALSE);
        CRuzaGridRow* sub = nullptr;
        for (int k = 0; k < 20; ++k, ++n) {
            CRuzaGridRow* row = MakeRow(grid, n, k == 2 ? 3 : 1);
            if (k == 1) row->Enable(FALSE);
            if (k == 4) {
                sub = grid.CreateGroupRow(L"Older copies");
                group->AddSubItem(sub, FALSE);
            }
            (k >= 4 && k < 7 ? sub : group)->AddSubItem(row, FALSE);
        }
        if (g == 1) group->Expand(FALSE);
    }
}

// Four grids in one window.
class CGridSheet : public CWnd {
public:
    BOOL Build() {
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), L"grids",
                      WS_POPUP | WS_VISIBLE, 0, 0, kGridSheetWidth, kGridSheetHeight, nullptr, nullptr))
            return FALSE;
        MakeImages(m_images);
        CRect rect(kGap, kGap, kGap + kGridWidth, kGap + kGridHeight);
        m_plain.SetRowHeader(TRUE);
        m_plain.SetLineNumbers(TRUE);
        if (!Place(m_plain, rect, 1)) return FALSE;
        Fill(m_plain);
        m_plain.AdjustLayout();
        m_plain.OnVScroll(SB_LINEDOWN, 0, NULL);
        m_plain.SetFocused(TRUE);
        m_plain.SetCurSel(CRuzaGridItemID(3, 1), 0x88, FALSE);
        m_plain.SetCurSel(CRuzaGridItemID(5, 3), 0x108, FALSE);
        // A merged area of three rows and two columns, and the frame a drag
        // of cells would show where they land.
        CRuzaGridMergedCells* merged = new CRuzaGridMergedCells(CRuzaGridRange(1, 7, 2, 9));
        for (int r = 7; r <= 9; ++r)
            for (int c = 1; c <= 2; ++c) m_plain.GetRow(r)->GetItem(c)->SetMergedCells(merged);
        m_plain.AdjustLayout();
        m_plain.EnableFilterBar(TRUE, L"Filter");
        if (CWnd* edit = m_plain.GetColumnsInfo().GetColumnWnd(1)) edit->SetWindowText(L"o");
        if (CWnd* edit = m_plain.GetColumnsInfo().GetColumnWnd(0)) edit->SetWindowText(L"REPORT0");
        // Taken once the filter bar has moved the rows.
        m_plain.AdjustLayout();
        m_plain.SetDropFrameRect(m_plain.GetRangeRect(CRuzaGridRange(4, 10, 6, 12), TRUE));

        rect.OffsetRect(kGridWidth + kGap, 0);
        m_sorted.SetRowHeader(TRUE);
        if (!Place(m_sorted, rect, 2)) return FALSE;
        Fill(m_sorted);
        m_sorted.SetSortColumn(2, FALSE);
        m_sorted.SetCurSel(CRuzaGridItemID(2, 1), 0x88, FALSE);
        // Where dragged rows would go: below the fifth row.
        CRect rectMarker = m_sorted.GetRow(4)->GetRect();
        rectMarker.top = rectMarker.bottom;
        rectMarker.bottom = rectMarker.top + 1;
        rectMarker.InflateRect(0, 2);
        m_sorted.SetDragMarkerRect(rectMarker);

        rect.OffsetRect(-(kGridWidth + kGap), kGridHeight + kGap);
        m_grouped.SetGroupByBox(TRUE);
        if (!Place(m_grouped, rect, 3)) return FALSE;
        Fill(m_grouped);
        m_grouped.InsertGroupColumn(0, 1);
        m_grouped.InsertGroupColumn(1, 4);
        m_grouped.AdjustLayout();

        rect.OffsetRect(kGridWidth + kGap, 0);
        m_tree.SetGroupByBox(TRUE);  // an empty box: its prompt strip
        if (!Place(m_tree, rect, 4)) return FALSE;
        FillTree(m_tree);
        m_tree.AdjustLayout();
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }

    // The windows that float beside a grid, drawn into the strip below the
    // grids: the chooser with hidden columns and without, a drag image of a
    // header item and of a group-by box item, and the drop marker.
    void DrawFloatingWindows(CDC& sheet) {
        const int top = 2 * kGridHeight + 3 * kGap;
        int x = kGap;
        m_sorted.GetColumnsInfo().SetColumnVisible(8, FALSE);
        m_sorted.GetColumnsInfo().SetColumnVisible(9, FALSE);
        m_sorted.AdjustLayout();
        m_sorted.ShowColumnsChooser(TRUE, FALSE);
        x += BlitWindow(sheet, m_sorted.GetColumnChooser(), x, top) + kGap;
        m_grouped.ShowColumnsChooser(TRUE, TRUE);
        x += BlitWindow(sheet, m_grouped.GetColumnChooser(), x, top) + kGap;

        // The drag image of an item whose header shows a filter button: the
        // image leaves the button out.
        m_plain.SetFilter(TRUE);
        CRuzaHeaderItemDragWnd* image = new CRuzaHeaderItemDragWnd;
        if (image->Create(&m_plain, 1)) {
            image->ShowWindow(SW_SHOWNOACTIVATE);
            x += BlitWindow(sheet, image, x, top) + kGap;
            image->DestroyWindow();
        } else {
            delete image;
        }
        CRuzaHeaderItemDropWnd* marker = new CRuzaHeaderItemDropWnd;
        if (marker->Create(m_plain.GetHeaderRect().Height())) {
            // The marker is seen through its region only.
            HRGN region = ::CreateRectRgn(0, 0, 0, 0);
            if (::GetWindowRgn(marker->GetSafeHwnd(), region) != ERROR) {
                ::OffsetRgn(region, x + 4, top + 4);
                CBrush red(RGB(255, 0, 0));
                ::FillRgn(sheet.GetSafeHdc(), region, (HBRUSH)red.GetSafeHandle());
            }
            ::DeleteObject(region);
            marker->DestroyWindow();
            x += 20;
        } else {
            delete marker;
        }
        x += kGap;

        // Column 1's filter drop-down, one value left out.
        m_sorted.EnableColumnFilter(TRUE);
        CStringList values;
        m_sorted.GetColumnValuesList(1, values, TRUE, FALSE);
        RUZA_FILTER_COLUMN_INFO* record = m_sorted.GetColumnFilterObject()->GetColumnFilter(1);
        record->bAll = FALSE;
        BOOL first = TRUE;
        for (POSITION pos = values.GetHeadPosition(); pos != NULL; first = FALSE) {
            const CString& value = values.GetNext(pos);
            if (!first) record->lstValues.AddTail(value);
        }
        CStringList none;
        if (m_sorted.ShowFilterPopupMenu(NULL, 102, 1, NULL, none, -1, -1)) {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
            CRuzaGridFilterPopupMenu* popup = CRuzaGridFilterPopupMenu::GetOpenFilterPopup();
            x += BlitWindow(sheet, popup, x, top) + kGap;
            if (popup != nullptr) popup->SendMessage(WM_CLOSE);
        }

        // A colour cell's popup: its palette, the automatic and the other
        // colours buttons.
        auto* color = DYNAMIC_DOWNCAST(CRuzaGridColorItem, m_sorted.GetRow(2)->GetItem(kGridColumns - 1));
        if (color != nullptr) {
            CArray<COLORREF, COLORREF> palette;
            for (int k = 0; k < 20; ++k) palette.Add(RGB((k * 53) % 256, (k * 97) % 256, (k * 151) % 256));
            for (COLORREF c : kCellColors) palette.Add(c);
            color->SetPalette(palette, 6);
            color->EnableOtherButton(L"More Colors...", FALSE);
            m_sorted.SetCurSel(CRuzaGridItemID(2, kGridColumns - 1), 0x88, FALSE);
            m_sorted.AdjustLayout();
            color->AdjustButtonRect();
            color->OnClickButton(color->GetDropButtonRect().CenterPoint());
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
            CWnd* popup = color->GetColorPopup();
            x += BlitWindow(sheet, popup, x, top) + kGap;
            if (popup != nullptr) popup->SendMessage(WM_CLOSE);
        }
    }

    // ---- the grids a printed page is taken from
    CRuzaGridCtrl& PlainGrid() { return m_plain; }
    CRuzaGridCtrl& GroupedGrid() { return m_grouped; }
    // ---- end of printed grids

private:
    // Copies a window's own surface into the sheet; answers its width.
    static int BlitWindow(CDC& sheet, CWnd* wnd, int x, int y) {
        if (wnd == nullptr || wnd->GetSafeHwnd() == NULL) return 0;
        // A popup's shadow holds the screen it was shown over: the popup is
        // moved to where its picture goes (sheet and screen points are the
        // same) and takes the ground there, so that its shadow falls on the
        // strip it is drawn on and not on the grid it opened from.
        if (auto* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, wnd)) {
            popup->SetWindowPos(NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            popup->RemoveShadow();
        }
        wnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        CRect rect;
        wnd->GetWindowRect(rect);
        CClientDC screen(nullptr);
        CDC surface;
        surface.CreateCompatibleDC(&screen);
        HBITMAP bits = TavGetWindowSurface(wnd->GetSafeHwnd());
        if (bits == NULL) return 0;
        CBitmap* old = surface.SelectObject(CBitmap::FromHandle(bits));
        const int height = std::min<int>(rect.Height(), kStripHeight);
        sheet.BitBlt(x, y, rect.Width(), height, &surface, 0, 0, SRCCOPY);
        surface.SelectObject(old);
        return rect.Width();
    }

    BOOL Place(CRuzaGridCtrl& grid, const CRect& rect, UINT id) {
        if (!grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, id)) return FALSE;
        grid.SetImageList(&m_images);
        MakeStateIcons(grid);
        return TRUE;
    }

    CImageList m_images;  // declared first: the grids go before it
    CRuzaGridCtrl m_plain;
    CRuzaGridCtrl m_sorted;
    CRuzaGridCtrl m_grouped;
    CRuzaGridCtrl m_tree;
};

}  // namespace

namespace {

// ---- printed pages: the first two pages of a sample grid at 150 dpi on
// letter paper, through the steps a print host runs. A grid wider than the
// paper goes on across the page after its first (its columns cut at the
// margin go on there): the second page is saved beside the first as
// <path>-2.png.
BOOL GridSavePrintedPage(CRuzaGridCtrl& grid, const std::wstring& path) {
    DEVMODEW dm = {};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PRINTQUALITY;
    dm.dmPrintQuality = 150;
    CDC dc;
    if (!dc.Attach(::CreateDCW(TAV_PRINTER_DRIVER, TAV_PRINTER_NAME, nullptr, &dm))) return FALSE;
    dc.m_bPrinting = TRUE;
    CPrintInfo info;
    grid.OnBeginPrinting(&info, 0, std::max(0, grid.GetTotalRowCount(FALSE) - 1));
    grid.SetPrinting(TRUE);
    grid.SetPrintDC(&dc);
    grid.CreatePrinterFonts(&dc, &info);
    CRect rectDraw(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    const CRect margins = grid.GetPrintMargins(&dc, &info);
    rectDraw.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    info.m_rectDraw = rectDraw;
    const int nPages = grid.PreparePrinting(&dc, &info);
    const int printed = std::min(nPages, 2);
    dc.StartDoc(L"gridsheet");
    for (int page = 1; page <= std::max(printed, 1); ++page) {
        dc.StartPage();
        info.m_nCurPage = page;
        info.m_rectDraw = rectDraw;
        if (nPages > 0) grid.OnPrint(&dc, &info);
        dc.EndPage();
    }
    dc.EndDoc();
    grid.DeletePrinterFonts(&dc, &info);
    grid.SetPrinting(FALSE);
    grid.SetPrintDC(NULL);
    grid.AdjustLayout();
    BOOL bSaved = TRUE;
    for (int page = 0; page < std::max(printed, 1) && bSaved; ++page) {
        const std::wstring file = page == 0 ? path : looksheets::BesidePath(path, L"2");
        bSaved = TavSaveBitmapToPng(TavGetPrinterPage(dc.GetSafeHdc(), page), file.c_str());
        fwprintf(bSaved ? stdout : stderr, bSaved ? L"%ls (page %d of %d)\n" : L"cannot write %ls\n", file.c_str(),
                 page + 1, nPages);
    }
    ::DeleteDC(dc.Detach());
    return bSaved;
}
// ---- end of the printed page

}  // namespace

namespace taviro_test {
extern const char kDefaultOutput[];  // generated by the build
}

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : taviro_test::kDefaultOutput;
    const std::wstring folder(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;

    int failures = 0;
    CClientDC screen(nullptr);
    looksheets::UseSheetDesktop();
    for (size_t look = 0; look < std::size(looksheets::kAllLooks); ++look) {
        looksheets::UseLook(looksheets::kAllLooks[look]);
        CGridSheet window;
        if (!window.Build()) return 1;
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        window.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

        CDC sheet;
        sheet.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, kGridSheetWidth, kGridSheetHeight);
        CBitmap* oldBitmap = sheet.SelectObject(&bitmap);
        looksheets::CopyWindowSurface(sheet, window.GetSafeHwnd(), 0, kGridSheetWidth, kGridSheetHeight);
        window.DrawFloatingWindows(sheet);
        sheet.SelectObject(oldBitmap);
        // ---- printed pages, once (printing does not depend on the look)
        if (look == 0) {
            if (!GridSavePrintedPage(window.PlainGrid(), folder + L"/gridsheet-print-plain.png")) ++failures;
            if (!GridSavePrintedPage(window.GroupedGrid(), folder + L"/gridsheet-print-grouped.png")) ++failures;
        }
        window.DestroyWindow();

        const CString file(looksheets::kAllLooks[look].file);
        const std::wstring path = folder + L"/gridsheet-" + file.GetString() + L".png";
        const BOOL saved = TavSaveBitmapToPng((HBITMAP)bitmap.GetSafeHandle(), path.c_str());
        fwprintf(saved ? stdout : stderr, saved ? L"%ls\n" : L"cannot write %ls\n", path.c_str());
        if (!saved) ++failures;
    }
    looksheets::UseLook(looksheets::kAllLooks[0]);
    return failures == 0 ? 0 : 1;
}
