// Export of a grid to a file, as an HTML table (ExportToHTML) and as
// tab-separated text (ExportRangeToText), the texts written as UTF-8 with
// std::ofstream, against writing the same texts straight to a std::ofstream
// cell by cell, side by side. Goal: each export at most 3 times the
// baseline at 100,000 rows of 6 columns.
#include "../BenchTiming.h"

#include "core/codepage.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const int kExportColumns = 6;
const int kExportRuns = 3;

std::string ExportCellText(int r, int c) {
    char text[64];
    std::snprintf(text, sizeof(text), c == 0 ? "C:\\Reports\\file%06d.pdf" : "value %d of %d", r, c);
    return text;
}

void ExportFill(CRuzaGridCtrl& grid, int rows) {
    for (int c = 0; c < kExportColumns; ++c) grid.InsertColumn(c, L"Column", 80);
    for (int r = 0; r < rows; ++r) {
        CRuzaGridRow* row = grid.CreateRowObject();
        for (int c = 0; c < kExportColumns; ++c) {
            const std::string text = ExportCellText(r, c);
            const std::wstring wide(text.begin(), text.end());
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_BSTR;
            v.bstrVal = SysAllocString(wide.c_str());
            row->AddItem(new CRuzaGridItem(v));
            VariantClear(&v);
        }
        grid.AddRow(row, FALSE);
    }
}

void WriteUTF8(const char* path, const CString& text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), NULL, 0, NULL, NULL);
    std::string bytes((size_t)n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), &bytes[0], n, NULL, NULL);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

void BaselineHTML(const char* path, int rows) {
    std::ofstream out(path, std::ios::binary);
    out << "<TABLE BORDER=1>\r\n <TR>\r\n";
    for (int c = 0; c < kExportColumns; ++c) out << "  <TH>Column</TH>\r\n";
    out << "</TR>\r\n";
    for (int r = 0; r < rows; ++r) {
        out << " <TR>\r\n";
        for (int c = 0; c < kExportColumns; ++c) out << "  <TD>" << ExportCellText(r, c) << "</TD>\r\n";
        out << " </TR>\r\n";
    }
    out << "</TABLE>\r\n";
}

void BaselineText(const char* path, int rows) {
    std::ofstream out(path, std::ios::binary);
    for (int r = 0; r < rows; ++r) {
        if (r > 0) out << "\r\n";
        for (int c = 0; c < kExportColumns; ++c) {
            if (c > 0) out << '\t';
            out << ExportCellText(r, c);
        }
    }
}

// For reference: the same HTML built whole in a std::wstring (wide
// characters, as the grid's texts are), then written as UTF-8.
void WholeWideHTML(const char* path, int rows) {
    std::wstring html = L"<TABLE BORDER=1>\r\n <TR>\r\n";
    for (int c = 0; c < kExportColumns; ++c) html += L"  <TH>Column</TH>\r\n";
    html += L"</TR>\r\n";
    for (int r = 0; r < rows; ++r) {
        html += L" <TR>\r\n";
        for (int c = 0; c < kExportColumns; ++c) {
            const std::string cell = ExportCellText(r, c);
            html += L"  <TD>";
            html.append(cell.begin(), cell.end());
            html += L"</TD>\r\n";
        }
        html += L" </TR>\r\n";
    }
    html += L"</TABLE>\r\n";
    WriteUTF8(path, CString(html.c_str()));
}

long long FileSize(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return (long long)in.tellg();
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    // Both sides keep freed memory in the heap instead of giving large blocks
    // back to the system: fresh pages fault expensively on virtual machines
    // and would swamp the work compared (tens of megabytes of text a run).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const char* base = "/tmp/bench_grid_export_base.out";
    const char* mine = "/tmp/bench_grid_export_grid.out";
    CRuzaGridCtrl grid;
    ExportFill(grid, rows);

    const double htmlBase = benchtiming::MedianMs(kExportRuns, [&] { BaselineHTML(base, rows); });
    const double htmlGrid = benchtiming::MedianMs(kExportRuns, [&] {
        CString html;
        grid.ExportToHTML(html, 0);
        WriteUTF8(mine, html);
    });
    const bool htmlSame = FileSize(base) == FileSize(mine);
    const double htmlWide = benchtiming::MedianMs(kExportRuns, [&] { WholeWideHTML(mine, rows); });
    const double textBase = benchtiming::MedianMs(kExportRuns, [&] { BaselineText(base, rows); });
    const double textGrid = benchtiming::MedianMs(kExportRuns, [&] {
        CString text;
        grid.ExportRangeToText(text, CRuzaGridRange(0, 0, kExportColumns - 1, rows - 1), 2);
        WriteUTF8(mine, text);
    });
    const bool textSame = FileSize(base) == FileSize(mine);
    std::remove(base);
    std::remove(mine);
    const double htmlRatio = htmlGrid / htmlBase, textRatio = textGrid / textBase;
    std::printf("HTML of %d rows: ofstream %.1f ms, grid %.1f ms, grid/ofstream %.2f (goal <= 3.00), same size: %s\n",
                rows, htmlBase, htmlGrid, htmlRatio, htmlSame ? "yes" : "NO");
    std::printf("for reference, the same HTML built whole in a std::wstring and written: %.1f ms (%.2f of ofstream)\n",
                htmlWide, htmlWide / htmlBase);
    std::printf("text of %d rows: ofstream %.1f ms, grid %.1f ms, grid/ofstream %.2f (goal <= 3.00), same size: %s\n",
                rows, textBase, textGrid, textRatio, textSame ? "yes" : "NO");
    return htmlSame && textSame && htmlRatio <= 3.0 && textRatio <= 3.0 ? 0 : 1;
}
