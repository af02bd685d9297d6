// Draws a sheet of every control class in one window and saves the composed
// screen as a PNG. Usage: ctlsheet [out.png]
#include "controls/controls.h"
#include "core/path.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Cell {
    const wchar_t* label;  // caption above the control
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;
    int cx, cy;
    std::function<void(HWND)> fill;  // puts content into the control
};

LRESULT CALLBACK SheetProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CLOSE) {
        DestroyWindow(h);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::vector<Cell> Cells() {
    std::vector<Cell> c;
    c.push_back({L"Push button", WC_BUTTONW, L"&OK", BS_DEFPUSHBUTTON, 90, 26, nullptr});
    c.push_back({L"Check box", WC_BUTTONW, L"&Check", BS_AUTOCHECKBOX, 120, 22,
                 [](HWND h) { SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0); }});
    c.push_back({L"Three-state", WC_BUTTONW, L"&Maybe", BS_AUTO3STATE, 120, 22,
                 [](HWND h) { SendMessageW(h, BM_SETCHECK, BST_INDETERMINATE, 0); }});
    c.push_back({L"Radio button", WC_BUTTONW, L"&Radio", BS_AUTORADIOBUTTON | WS_GROUP, 120, 22,
                 [](HWND h) { SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0); }});
    c.push_back({L"Group box", WC_BUTTONW, L"Group", BS_GROUPBOX, 160, 60, nullptr});
    c.push_back({L"Static text", WC_STATICW, L"Static text, left aligned", SS_LEFT, 160, 20, nullptr});
    c.push_back({L"Etched frame", WC_STATICW, L"", SS_ETCHEDFRAME, 160, 40, nullptr});
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "ctlsheet.png";
    TavRegisterControlClasses();

    WNDCLASSW wc{};
    wc.lpfnWndProc = SheetProc;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"ControlSheet";
    RegisterClassW(&wc);

    const int width = 1000, height = 760;
    HWND sheet = CreateWindowExW(0, L"ControlSheet", L"Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width,
                                 height, nullptr, nullptr, nullptr, nullptr);
    if (sheet == nullptr) {
        std::fprintf(stderr, "ctlsheet: cannot create the sheet window\n");
        return 1;
    }
    HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);

    RECT client;
    GetClientRect(sheet, &client);
    const int colWidth = 240, margin = 10;
    int x = margin, y = margin, rowHeight = 0;
    int missing = 0;
    for (const Cell& cell : Cells()) {
        if (x + cell.cx > client.right - margin && x > margin) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        HWND label = CreateWindowExW(0, WC_STATICW, cell.label, WS_CHILD | WS_VISIBLE | SS_LEFT, x, y, colWidth - margin,
                                     16, sheet, nullptr, nullptr, nullptr);
        SendMessageW(label, WM_SETFONT, (WPARAM)font, FALSE);
        HWND h = CreateWindowExW(0, cell.cls, cell.text, WS_CHILD | WS_VISIBLE | cell.style, x, y + 18, cell.cx, cell.cy,
                                 sheet, nullptr, nullptr, nullptr);
        if (h == nullptr) {
            ++missing;
            std::fprintf(stderr, "ctlsheet: class not available: %ls\n", cell.cls);
        } else {
            SendMessageW(h, WM_SETFONT, (WPARAM)font, FALSE);
            if (cell.fill) cell.fill(h);
        }
        int w = cell.cx > colWidth - margin ? cell.cx + margin : colWidth;
        x += w;
        if (cell.cy + 18 > rowHeight) rowHeight = cell.cy + 18;
    }
    UpdateWindow(sheet);
    Pump();

    // The composed screen belongs to the platform: copy the sheet's part.
    RECT rc;
    GetWindowRect(sheet, &rc);
    BOOL saved = FALSE;
    if (HBITMAP screen = TavComposeScreen(&rc)) {
        HDC src = CreateCompatibleDC(nullptr), dst = CreateCompatibleDC(nullptr);
        HBITMAP shot = CreateBitmap(rc.right - rc.left, rc.bottom - rc.top, 1, 32, nullptr);
        HGDIOBJ oldSrc = SelectObject(src, screen), oldDst = SelectObject(dst, shot);
        BitBlt(dst, 0, 0, rc.right - rc.left, rc.bottom - rc.top, src, rc.left, rc.top, SRCCOPY);
        SelectObject(src, oldSrc);
        SelectObject(dst, oldDst);
        DeleteDC(src);
        DeleteDC(dst);
        saved = TavSaveBitmapToPng(shot, TavPathFromPosix(out).c_str());
        DeleteObject(shot);
    }
    DestroyWindow(sheet);
    if (!saved) {
        std::fprintf(stderr, "ctlsheet: cannot save %s\n", out.c_str());
        return 1;
    }
    std::printf("ctlsheet: wrote %s%s\n", out.c_str(), missing != 0 ? " (some classes missing)" : "");
    return missing != 0 ? 2 : 0;
}
