// Fills grids with a few hundred rows of every item kind the grid has (text,
// numbers, dates, booleans, links, colour scales, data bars, state icons,
// own colours) and shows them in three arrangements (plain with row
// numbers, sorted, grouped with the group-by box), once per look that is
// built, saved as one PNG for a person to look at.
// Usage: gridsheet [out.png]   (default: gridsheet.png in the build folder)
#include "ui/foundation/RuzaSystemData.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/grid/RuzaGridURLItem.h"
#include "ui/visualmanager/RuzaVisualManager.h"

#include "controls/controls.h"
#include "user/display.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 300;
constexpr int kGridWidth = 520;
constexpr int kGridHeight = 300;
constexpr int kGap = 8;
constexpr int kTitleHeight = 20;
constexpr int kSheetWidth = 3 * kGridWidth + 4 * kGap;
constexpr int kSheetHeight = kGridHeight + 2 * kGap;

const char* const kLooks[] = {"CRuzaVisualManager", "CRuzaVisualManagerXP", "CRuzaVisualManager2003"};
const wchar_t* const kStatus[] = {L"Pending..", L"Opening File..", L"Step 2 of 5 ", L"Done", L"Fail"};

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

CRuzaGridItem* TextItem(const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    CRuzaGridItem* item = new CRuzaGridItem(v);
    VariantClear(&v);
    return item;
}

void Fill(CRuzaGridCtrl& grid) {
    const wchar_t* names[] = {L"File", L"Status", L"Count", L"Size", L"Date", L"Done", L"Scale", L"Bar", L"Folder"};
    for (int c = 0; c < 9; ++c) grid.InsertColumn(c, names[c], c == 0 || c == 8 ? 110 : 62);
    for (int i = 0; i < kRows; ++i) {
        CRuzaGridRow* row = grid.CreateRowObject();
        wchar_t path[64];
        swprintf(path, 64, L"C:\\Docs\\report%03d.pdf", i);
        row->AddItem(TextItem(path));
        CRuzaGridItem* status = TextItem(kStatus[i % 5]);
        if (i % 5 == 3) status->SetTextColor(RGB(0, 128, 0), FALSE);
        if (i % 5 == 4) status->SetBackgroundColor(RGB(255, 200, 200), FALSE);
        row->AddItem(status);
        const VARTYPE kinds[] = {VT_I4, VT_R8, VT_DATE, VT_BOOL};
        for (VARTYPE vt : kinds) {
            VARIANT v = Value(vt, i);
            row->AddItem(new CRuzaGridItem(v));
        }
        CRuzaGridItem* scale = new CRuzaGridItem(Value(VT_I4, i));
        scale->m_nColorScaleValue = (i * 7) % 101;
        row->AddItem(scale);
        CRuzaGridItem* bar = new CRuzaGridItem(Value(VT_I4, i));
        bar->m_nDataBarValue = (i * 13) % 101;
        row->AddItem(bar);
        wchar_t folder[64];
        swprintf(folder, 64, L"C:\\Out\\REPORT%03d", i);
        row->AddItem(new CRuzaGridURLItem(folder, folder));
        grid.AddRow(row, FALSE);
    }
}

// Three grids side by side in one window.
class CGridSheet : public CWnd {
public:
    BOOL Build() {
        if (!CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, NULL, (HBRUSH)(COLOR_BTNFACE + 1)), L"grids",
                      WS_POPUP | WS_VISIBLE, 0, 0, kSheetWidth, kSheetHeight, nullptr, nullptr))
            return FALSE;
        CRect rect(kGap, kGap, kGap + kGridWidth, kGap + kGridHeight);
        m_plain.m_bRowHeader = TRUE;
        m_plain.m_bLineNumbers = TRUE;
        m_plain.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, 1);
        Fill(m_plain);
        m_plain.AdjustLayout();
        m_plain.OnVScroll(SB_LINEDOWN, 0, NULL);

        rect.OffsetRect(kGridWidth + kGap, 0);
        m_sorted.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, 2);
        Fill(m_sorted);
        m_sorted.m_bRowHeader = TRUE;
        m_sorted.SetSortColumn(2, FALSE);

        rect.OffsetRect(kGridWidth + kGap, 0);
        m_grouped.m_bGroupByBox = TRUE;
        m_grouped.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, 3);
        Fill(m_grouped);
        m_grouped.InsertGroupColumn(0, 1);
        m_grouped.InsertGroupColumn(1, 5);
        m_grouped.AdjustLayout();
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return TRUE;
    }

private:
    CRuzaGridCtrl m_plain;
    CRuzaGridCtrl m_sorted;
    CRuzaGridCtrl m_grouped;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string arg = argc > 1 ? argv[1] : GRIDSHEET_DEFAULT_PNG;
    const std::wstring path(arg.begin(), arg.end());
    if (!TavRegisterControlClasses()) return 1;

    std::vector<CRuntimeClass*> looks;
    for (const char* name : kLooks) {
        CRuntimeClass* look = CRuntimeClass::FromName(CString(name));
        if (look != nullptr) looks.push_back(look);
    }
    const int height = (int)looks.size() * (kSheetHeight + kTitleHeight);
    CClientDC screen(nullptr);
    CDC sheet;
    sheet.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, kSheetWidth, height);
    CBitmap* oldBitmap = sheet.SelectObject(&bitmap);
    sheet.FillSolidRect(CRect(0, 0, kSheetWidth, height), RGB(255, 255, 255));
    CFont* oldFont = sheet.SelectObject(&GetGlobalData().fontRegular);
    sheet.SetBkMode(TRANSPARENT);

    int top = 0;
    for (CRuntimeClass* look : looks) {
        CRuzaVisualManager::SetDefaultManager(look);
        CGridSheet window;
        if (!window.Build()) return 1;
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        window.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const CString title(look->m_lpszClassName);
        sheet.DrawText(title, CRect(4, top, kSheetWidth, top + kTitleHeight), DT_SINGLELINE | DT_VCENTER);
        CDC surface;
        surface.CreateCompatibleDC(&screen);
        CBitmap* oldSurface = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(window.GetSafeHwnd())));
        sheet.BitBlt(0, top + kTitleHeight, kSheetWidth, kSheetHeight, &surface, 0, 0, SRCCOPY);
        surface.SelectObject(oldSurface);
        window.DestroyWindow();
        top += kSheetHeight + kTitleHeight;
    }
    sheet.SelectObject(oldFont);
    sheet.SelectObject(oldBitmap);
    const BOOL saved = TavSaveBitmapToPng((HBITMAP)bitmap.GetSafeHandle(), path.c_str());
    fwprintf(saved ? stdout : stderr, saved ? L"%ls\n" : L"cannot write %ls\n", path.c_str());
    return saved ? 0 : 1;
}
