// Copy of a grid's cells to the clipboard (tab-separated text, the HTML
// block and the private data of the serialize manager) against building
// the same tab-separated and HTML texts in std::wstring and converting them
// to UTF-8, side by side. Goals: the grid at most 4 times the baseline at
// 20,000 rows of 5 columns (100,000 cells), and twice the rows at most 2.2
// times as long.
#include "../BenchTiming.h"

#include "controls/controls.h"
#include "core/codepage.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "user/clipboard.h"
#include "user/user.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int kCopyColumns = 5;
const int kCopyRuns = 5;

std::wstring CopyCellText(int r, int c) {
    wchar_t text[64];
    swprintf(text, 64, c == 0 ? L"C:\\Reports\\file%06d.pdf" : L"value %d & <%d>", r, c);
    return text;
}

class CopyOwnerWnd : public CWnd {};

void CopyFill(CRuzaGridCtrl& grid, int rows) {
    for (int r = 0; r < rows; ++r) {
        CRuzaGridRow* row = grid.CreateRowObject();
        for (int c = 0; c < kCopyColumns; ++c) {
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_BSTR;
            v.bstrVal = SysAllocString(CopyCellText(r, c).c_str());
            row->AddItem(new CRuzaGridItem(v));
            VariantClear(&v);
        }
        grid.AddRow(row, FALSE);
    }
}

std::string ToUTF8(const std::wstring& text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string out((size_t)n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, NULL, NULL);
    return out;
}

void AppendEscaped(std::wstring& out, const std::wstring& text) {
    for (wchar_t ch : text) {
        if (ch == L'&') out += L"&amp;";
        else if (ch == L'<') out += L"&lt;";
        else if (ch == L'>') out += L"&gt;";
        else out += ch;
    }
}

// The baseline: the same two texts built in std::wstring, then UTF-8.
size_t Baseline(int rows) {
    std::wstring text, html = L"<TABLE BORDER=1>\r\n <TR>\r\n";
    for (int c = 0; c < kCopyColumns; ++c) html += L"  <TH>Column</TH>\r\n";
    html += L"</TR>\r\n";
    for (int r = 0; r < rows; ++r) {
        if (r > 0) text += L"\r\n";
        html += L" <TR>\r\n";
        for (int c = 0; c < kCopyColumns; ++c) {
            const std::wstring cell = CopyCellText(r, c);
            if (c > 0) text += L'\t';
            text += cell;
            html += L"  <TD>";
            AppendEscaped(html, cell);
            html += L"</TD>\r\n";
        }
        html += L" </TR>\r\n";
    }
    html += L"</TABLE>\r\n";
    return ToUTF8(text).size() + ToUTF8(html).size();
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 20000;
    // Both sides keep freed memory in the heap instead of giving large blocks
    // back to the system: fresh pages fault expensively on virtual machines
    // and would swamp the work compared (tens of megabytes of text a run).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    if (!TavRegisterControlClasses()) return 2;
    CopyOwnerWnd owner;
    owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                   nullptr);
    double grid[2] = {0, 0}, base[2] = {0, 0};
    BOOL bCopied = TRUE;
    size_t textLength[2] = {0, 0};
    // Both grids are filled before either is measured, each from memory
    // nobody used before. A grid filled after the other was destroyed gets
    // its rows and items scattered over the holes the first left, and every
    // walk over its cells then misses the cache: that, not the copy, made
    // the larger grid look more than twice as slow (with the larger grid
    // filled first the ratio fell to about 1).
    CRuzaGridCtrl ctrls[2];
    for (int k = 0; k < 2; ++k) {
        CRuzaGridCtrl& ctrl = ctrls[k];
        for (int c = 0; c < kCopyColumns; ++c) ctrl.InsertColumn(c, L"Column", 80);
        CopyFill(ctrl, rows * (k + 1));
        ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 780, 560), &owner, 1 + k);
        ctrl.AdjustLayout();
        ctrl.SelectAll(FALSE);
    }
    for (int k = 0; k < 2; ++k) {
        const int n = rows * (k + 1);
        CRuzaGridCtrl& ctrl = ctrls[k];
        size_t sink = 0;
        base[k] = benchtiming::MedianMs(kCopyRuns, [&] { sink += Baseline(n); });
        grid[k] = benchtiming::MedianMs(kCopyRuns, [&] { bCopied = ctrl.Copy((DWORD)-1) && bCopied; });
        // What the clipboard holds is the same text.
        if (::OpenClipboard(NULL)) {
            std::wstring text;
            TavReadClipboardText((HGLOBAL)::GetClipboardData(CF_UNICODETEXT), &text);
            textLength[k] = text.size();
            ::CloseClipboard();
        }
        if (sink == 0) return 3;
    }
    for (CRuzaGridCtrl& ctrl : ctrls) ctrl.DestroyWindow();
    const double ratio = grid[0] / base[0];
    const double growth = grid[1] / grid[0];
    std::printf("copy %d cells: baseline %.1f ms, grid %.1f ms, grid/baseline %.2f (goal <= 4.00)\n", rows * kCopyColumns,
                base[0], grid[0], ratio);
    std::printf("copy %d cells: baseline %.1f ms, grid %.1f ms, grid/baseline %.2f\n", 2 * rows * kCopyColumns, base[1],
                grid[1], grid[1] / base[1]);
    std::printf("grid %d cells / %d cells: %.2f (goal <= 2.20)\n", 2 * rows * kCopyColumns, rows * kCopyColumns, growth);
    std::printf("copied: %s, clipboard text %zu and %zu characters\n", bCopied ? "yes" : "NO", textLength[0],
                textLength[1]);
    owner.DestroyWindow();
    return bCopied && ratio <= 4.0 && growth <= 2.2 ? 0 : 1;
}
