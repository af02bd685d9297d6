// Draws a sheet of every control class in one window and saves the composed
// screen as a PNG. Usage: ctlsheet [out.png]
#include "controls/controls.h"
#include "core/path.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One entry of the sheet: what to create, how big, and how to give it a state worth drawing.
// Cells() builds the list, and main walks it in order, creates the caption and the control, then
// runs fill on the new window. Adding a control to the sheet means adding an entry; the layout
// follows from cx and cy.
struct Cell {
    const wchar_t* label;  // caption above the control
    const wchar_t* cls;
    const wchar_t* text;
    // Class-specific bits plus borders and scroll bars; main adds WS_CHILD and WS_VISIBLE itself.
    DWORD style;
    int cx, cy;
    // May be nullptr, in which case main leaves the control as its text and style made it. It runs
    // after the font is set and only if the window was created.
    std::function<void(HWND)> fill;  // puts content into the control
};

// Closing destroys the window but posts no quit message, because no loop here waits for one: Pump
// returns as soon as the queue is empty.
LRESULT CALLBACK SheetProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CLOSE) {
        DestroyWindow(h);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

// Drains the messages already waiting and returns instead of blocking, so main can go on to
// capture the sheet once pending paints have been dispatched.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The order of the entries is the order on the sheet, left to right and then down. The lambdas
// capture nothing and work purely through messages to the handle they are given, so they can run
// long after this function has returned.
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
    // Selecting 0 to 6 covers the word "Single"; the end position is exclusive.
    c.push_back({L"Edit", WC_EDITW, L"Single-line edit", WS_BORDER | ES_AUTOHSCROLL, 200, 22,
                 [](HWND h) { SendMessageW(h, EM_SETSEL, 0, 6); }});
    c.push_back({L"Multi-line edit", WC_EDITW, L"First line\r\nSecond line that wraps at the edge of the box",
                 WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 200, 60, nullptr});
    c.push_back({L"Password edit", WC_EDITW, L"secret", WS_BORDER | ES_PASSWORD, 200, 22, nullptr});
    c.push_back({L"Rich edit", RICHEDIT_CLASSW, L"Plain, bold and red", WS_BORDER | ES_MULTILINE, 200, 40, [](HWND h) {
                     // The same structure is sent twice, with dwMask naming the one attribute to
                     // change each time, so colouring the second range does not touch its weight.
                     CHARFORMAT2W cf{};
                     cf.cbSize = sizeof(cf);
                     cf.dwMask = CFM_BOLD;
                     cf.dwEffects = CFE_BOLD;
                     // Character positions count from zero with an exclusive end: in "Plain, bold
                     // and red", 7 to 11 is "bold" and 16 to 19 below is "red".
                     SendMessageW(h, EM_SETSEL, 7, 11);
                     SendMessageW(h, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
                     cf.dwMask = CFM_COLOR;
                     // Clearing the effects also leaves CFE_AUTOCOLOR off; with that bit set under
                     // CFM_COLOR, crTextColor would be ignored.
                     cf.dwEffects = 0;
                     cf.crTextColor = RGB(200, 0, 0);
                     SendMessageW(h, EM_SETSEL, 16, 19);
                     SendMessageW(h, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
                     // Collapses the selection to the start so that no highlight covers the
                     // formatted words.
                     SendMessageW(h, EM_SETSEL, 0, 0);
                 }});
    // LBS_NOINTEGRALHEIGHT keeps the box at the 90 pixels given here rather than shrinking it to a
    // whole number of rows.
    c.push_back({L"List box (extended selection)", WC_LISTBOXW, L"",
                 WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT, 200, 90, [](HWND h) {
                     for (const wchar_t* t : {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo", L"Foxtrot", L"Golf"})
                         SendMessageW(h, LB_ADDSTRING, 0, (LPARAM)t);
                     // The range is inclusive and zero-based, so items 1 and 2, "Bravo" and
                     // "Charlie", are selected. This message needs a multiple-selection style such
                     // as LBS_EXTENDEDSEL.
                     SendMessageW(h, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 2));
                 }});
    // For a drop-down combo box the height of 120 includes the opened list, not just the closed
    // field. The layout in main still reserves all of it.
    c.push_back({L"Combo box (drop-down list)", WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL, 200, 120,
                 [](HWND h) {
                     for (const wchar_t* t : {L"Letter", L"Legal", L"A4"}) SendMessageW(h, CB_ADDSTRING, 0, (LPARAM)t);
                     SendMessageW(h, CB_SETCURSEL, 2, 0);
                 }});
    c.push_back({L"Combo box (drop-down)", WC_COMBOBOXW, L"", CBS_DROPDOWN | WS_VSCROLL, 200, 120, [](HWND h) {
                     for (const wchar_t* t : {L"100%", L"150%", L"200%"}) SendMessageW(h, CB_ADDSTRING, 0, (LPARAM)t);
                     SendMessageW(h, CB_SETCURSEL, 0, 0);
                 }});
    c.push_back({L"Scroll bar", WC_SCROLLBARW, L"", SBS_HORZ, 200, 17, [](HWND h) {
                     SCROLLINFO si{};
                     si.cbSize = sizeof(si);
                     // With a range of 0 to 99 and a page of 20, the thumb takes a fifth of the
                     // track and the highest position is 99 - 20 + 1 = 80, so 30 is well within
                     // reach.
                     si.fMask = SIF_ALL;
                     si.nMax = 99;
                     si.nPage = 20;
                     si.nPos = 30;
                     SendMessageW(h, SBM_SETSCROLLINFO, TRUE, (LPARAM)&si);
                 }});
    // The cell's own control is the edit; fill adds the up-down as its sibling, which is why it is
    // created under GetParent(h). It gets no size because UDS_ALIGNRIGHT places it against the
    // buddy's right edge.
    c.push_back({L"Up-down with buddy", WC_EDITW, L"5", WS_BORDER | ES_NUMBER, 60, 22, [](HWND h) {
                     HWND ud = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                                               WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                                               0, 0, 0, 0, GetParent(h), nullptr, nullptr, nullptr);
                     // The buddy is set before the position, so that UDS_SETBUDDYINT has an edit
                     // to write the number into.
                     SendMessageW(ud, UDM_SETBUDDY, (WPARAM)h, 0);
                     // The lower limit goes in wParam and the upper in lParam. Left unset, the
                     // default range runs from 100 down to 0, and the up arrow would decrease the
                     // value.
                     SendMessageW(ud, UDM_SETRANGE32, 0, 10);
                     SendMessageW(ud, UDM_SETPOS32, 0, 5);
                 }});
    c.push_back({L"Trackbar", TRACKBAR_CLASSW, L"", TBS_AUTOTICKS, 200, 32, [](HWND h) {
                     // TBS_AUTOTICKS draws a tick for each step of this range, so 0 to 10 gives
                     // eleven ticks, with the thumb on the fifth.
                     SendMessageW(h, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
                     SendMessageW(h, TBM_SETPOS, TRUE, 4);
                 }});
    // No range is set, so the default of 0 to 100 applies and the position reads as a percentage.
    c.push_back({L"Progress", PROGRESS_CLASSW, L"", 0, 200, 18, [](HWND h) { SendMessageW(h, PBM_SETPOS, 60, 0); }});
    c.push_back({L"Progress (smooth)", PROGRESS_CLASSW, L"", PBS_SMOOTH, 200, 18,
                 [](HWND h) { SendMessageW(h, PBM_SETPOS, 35, 0); }});
    c.push_back({L"Header", WC_HEADERW, L"", HDS_BUTTONS | HDS_HORZ, 220, 22, [](HWND h) {
                     const wchar_t* names[] = {L"Name", L"Size", L"Type"};
                     for (int i = 0; i < 3; ++i) {
                         HDITEMW item{};
                         item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
                         item.pszText = (LPWSTR)names[i];
                         // Three items of 70 make 210, which fits the control's width of 220.
                         item.cxy = 70;
                         item.fmt = HDF_LEFT | HDF_STRING;
                         SendMessageW(h, HDM_INSERTITEMW, i, (LPARAM)&item);
                     }
                 }});
    c.push_back({L"List view (report, grid lines)", WC_LISTVIEWW, L"", WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 300,
                 110, [](HWND h) {
                     // A zero wParam means no mask: the styles in lParam replace the whole
                     // extended set.
                     SendMessageW(h, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
                     const wchar_t* cols[] = {L"File", L"Pages", L"Status"};
                     for (int i = 0; i < 3; ++i) {
                         LVCOLUMNW col{};
                         col.mask = LVCF_TEXT | LVCF_WIDTH;
                         col.pszText = (LPWSTR)cols[i];
                         // The columns add up to 120 + 80 + 80 = 280, which stays inside the
                         // 300-wide control and leaves room for its border.
                         col.cx = i == 0 ? 120 : 80;
                         SendMessageW(h, LVM_INSERTCOLUMNW, i, (LPARAM)&col);
                     }
                     const wchar_t* rows[][3] = {{L"report.pdf", L"12", L"Repaired"},
                                                 {L"scan.pdf", L"3", L"Damaged"},
                                                 {L"notes.pdf", L"1", L"Waiting"}};
                     for (int r = 0; r < 3; ++r) {
                         LVITEMW item{};
                         item.mask = LVIF_TEXT;
                         // Rows go in at index r, so the same r addresses the row when its other
                         // columns are filled in below. An insert carries just the first column's
                         // text.
                         item.iItem = r;
                         item.pszText = (LPWSTR)rows[r][0];
                         SendMessageW(h, LVM_INSERTITEMW, 0, (LPARAM)&item);
                         for (int s = 1; s < 3; ++s) {
                             item.iSubItem = s;
                             item.pszText = (LPWSTR)rows[r][s];
                             SendMessageW(h, LVM_SETITEMTEXTW, r, (LPARAM)&item);
                         }
                         item.iSubItem = 0;
                     }
                     LVITEMW sel{};
                     sel.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
                     sel.state = LVIS_SELECTED | LVIS_FOCUSED;
                     // Selects and focuses the second row, "scan.pdf". LVS_SHOWSELALWAYS keeps the
                     // selection visible although the list does not have the keyboard focus.
                     SendMessageW(h, LVM_SETITEMSTATE, 1, (LPARAM)&sel);
                 }});
    c.push_back({L"Tree view", WC_TREEVIEWW, L"",
                 WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 200, 110, [](HWND h) {
                     TVINSERTSTRUCTW ins{};
                     // Stays in force for all four inserts, so siblings appear in the order they
                     // are added. Only the parent and the text change between calls.
                     ins.hInsertAfter = TVI_LAST;
                     ins.item.mask = TVIF_TEXT;
                     ins.hParent = TVI_ROOT;
                     ins.item.pszText = (LPWSTR)L"Documents";
                     HTREEITEM root = (HTREEITEM)SendMessageW(h, TVM_INSERTITEMW, 0, (LPARAM)&ins);
                     ins.hParent = root;
                     ins.item.pszText = (LPWSTR)L"Invoices";
                     HTREEITEM child = (HTREEITEM)SendMessageW(h, TVM_INSERTITEMW, 0, (LPARAM)&ins);
                     // hParent still holds root here, so "Scans" becomes a sibling of "Invoices";
                     // it is set back to TVI_ROOT for "Downloads".
                     ins.item.pszText = (LPWSTR)L"Scans";
                     SendMessageW(h, TVM_INSERTITEMW, 0, (LPARAM)&ins);
                     ins.hParent = TVI_ROOT;
                     ins.item.pszText = (LPWSTR)L"Downloads";
                     SendMessageW(h, TVM_INSERTITEMW, 0, (LPARAM)&ins);
                     // Must follow the child inserts, since an item without children has nothing
                     // to expand.
                     SendMessageW(h, TVM_EXPAND, TVE_EXPAND, (LPARAM)root);
                     SendMessageW(h, TVM_SELECTITEM, TVGN_CARET, (LPARAM)child);
                 }});
    c.push_back({L"Tab control", WC_TABCONTROLW, L"", 0, 260, 80, [](HWND h) {
                     const wchar_t* tabs[] = {L"General", L"Security", L"Fonts"};
                     for (int i = 0; i < 3; ++i) {
                         TCITEMW item{};
                         item.mask = TCIF_TEXT;
                         item.pszText = (LPWSTR)tabs[i];
                         SendMessageW(h, TCM_INSERTITEMW, i, (LPARAM)&item);
                     }
                     SendMessageW(h, TCM_SETCURSEL, 1, 0);
                 }});
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "ctlsheet.png";
    // Has to come before any control is created, since CreateWindowExW looks the classes up by
    // name.
    TavRegisterControlClasses();

    WNDCLASSW wc{};
    wc.lpfnWndProc = SheetProc;
    // A system colour index is passed as a class brush by adding one to it.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"ControlSheet";
    RegisterClassW(&wc);

    const int width = 1000, height = 760;
    // WS_CLIPCHILDREN keeps the sheet's background fill from painting over the controls.
    HWND sheet = CreateWindowExW(0, L"ControlSheet", L"Controls", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, width,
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
        // Starts a new row when the control would cross the right margin. The second condition
        // keeps a control wider than the sheet from wrapping out of a row that is still empty.
        if (x + cell.cx > client.right - margin && x > margin) {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        HWND label = CreateWindowExW(0, WC_STATICW, cell.label, WS_CHILD | WS_VISIBLE | SS_LEFT, x, y, colWidth - margin,
                                     16, sheet, nullptr, nullptr, nullptr);
        SendMessageW(label, WM_SETFONT, (WPARAM)font, FALSE);
        // The caption is 16 high and the control starts 18 below the cell's top, leaving a gap of
        // 2.
        HWND h = CreateWindowExW(0, cell.cls, cell.text, WS_CHILD | WS_VISIBLE | cell.style, x, y + 18, cell.cx, cell.cy,
                                 sheet, nullptr, nullptr, nullptr);
        // An unavailable class leaves a hole under its caption and the loop carries on; the count
        // later turns into the exit code.
        if (h == nullptr) {
            ++missing;
            std::fprintf(stderr, "ctlsheet: class not available: %ls\n", cell.cls);
        } else {
            SendMessageW(h, WM_SETFONT, (WPARAM)font, FALSE);
            if (cell.fill) cell.fill(h);
        }
        // Cells advance by a fixed column of 240 unless the control is wider than 230. The
        // 220-wide header advances 240, while the 300-wide list view advances 310.
        int w = cell.cx > colWidth - margin ? cell.cx + margin : colWidth;
        x += w;
        // The tallest cell sets the row height, with the 18 for the caption included.
        if (cell.cy + 18 > rowHeight) rowHeight = cell.cy + 18;
    }
    // A menu bar, and a tooltip shown at a fixed place.
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 1, L"&Open...\tCtrl+O");
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, L"&File");
    AppendMenuW(bar, MF_STRING, 2, L"&View");
    AppendMenuW(bar, MF_STRING, 3, L"&Help");
    SetMenu(sheet, bar);
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, sheet,
                               nullptr, nullptr, nullptr);
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // A tracking tip does not react to the mouse: it appears where TTM_TRACKPOSITION puts it once
    // TTM_TRACKACTIVATE is sent. TTF_ABSOLUTE makes it use exactly that point.
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    // hwnd and uId together identify the tool, so the activation below must pass the same pair as
    // the registration.
    ti.hwnd = sheet;
    ti.uId = 1;
    ti.lpszText = (LPWSTR)L"A tooltip";
    SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
    POINT at{760, 560};
    // Tracking positions are screen coordinates. The conversion comes after SetMenu, because the
    // menu bar moves the client area's origin down.
    ClientToScreen(sheet, &at);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, (LPARAM)&ti);

    // Paints the sheet at once, and Pump then delivers the messages still queued. Both must happen
    // before the screen is composed, or the picture could lack controls that have not painted yet.
    UpdateWindow(sheet);
    Pump();

    // The composed screen belongs to the platform: copy the sheet's part.
    RECT rc;
    GetWindowRect(sheet, &rc);
    BOOL saved = FALSE;
    if (HBITMAP screen = TavComposeScreen(&rc)) {
        // Rows of the screen, top-down, then the sheet's rectangle of them.
        BITMAP info{};
        GetObjectW(screen, sizeof(info), &info);
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = info.bmWidth;
        // A negative height asks for top-down rows, so row 0 of the buffer is the top of the
        // screen and the copy below can index by screen y.
        bmi.bmiHeader.biHeight = -info.bmHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        // At 32 bits a pixel is one DWORD and rows need no padding, so the stride is exactly the
        // bitmap's width.
        std::vector<DWORD> pixels((size_t)info.bmWidth * info.bmHeight);
        HDC dc = GetDC(nullptr);
        int lines = GetDIBits(dc, screen, 0, info.bmHeight, pixels.data(), &bmi, DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        const int w = rc.right - rc.left, hgt = rc.bottom - rc.top;
        BITMAPINFO crop{};
        // Takes over the pixel format and replaces just the size, so rows can be copied without
        // conversion.
        crop.bmiHeader = bmi.bmiHeader;
        crop.bmiHeader.biWidth = w;
        crop.bmiHeader.biHeight = -hgt;
        void* bits = nullptr;
        HBITMAP shot = CreateDIBSection(nullptr, &crop, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Copies nothing unless all the rows were read and the target exists; otherwise saved
        // stays FALSE and the failure is reported after the clean-up.
        if (lines == info.bmHeight && shot != nullptr) {
            // Window coordinates index the screen buffer directly: row y starts at (rc.top + y) *
            // bmWidth + rc.left. This relies on the sheet lying wholly within the composed screen,
            // so keep that in mind when changing its size or position.
            for (int y = 0; y < hgt; ++y)
                std::memcpy((DWORD*)bits + (size_t)y * w, &pixels[(size_t)(rc.top + y) * info.bmWidth + rc.left],
                            (size_t)w * sizeof(DWORD));
            saved = TavSaveBitmapToPng(shot, TavPathFromPosix(out).c_str());
        }
        // The section belongs to this function and is freed here, unlike the composed screen,
        // which is left alone.
        if (shot != nullptr) DeleteObject(shot);
    }
    // Takes the child controls, the owned tooltip and the attached menu with it.
    DestroyWindow(sheet);
    if (!saved) {
        std::fprintf(stderr, "ctlsheet: cannot save %s\n", out.c_str());
        return 1;
    }
    std::printf("ctlsheet: wrote %s%s\n", out.c_str(), missing != 0 ? " (some classes missing)" : "");
    // Exit codes: 0 for a full sheet, 1 when there is no window or no saved picture, 2 when the
    // picture was written but at least one listed control could not be created.
    return missing != 0 ? 2 : 0;
}
