// Builds a sample window once per look, captures each into one sheet under
// the look's name and saves the sheet as a PNG. The window type has a
// default constructor and `BOOL Build()`, which creates and fills it. A
// window made of several top-level windows draws its part of the sheet
// itself with `void CaptureInto(CDC& sheet, int top)`; else its surface is
// copied. CaptureInAllLooks draws the ten looks, one PNG per family: the
// classic looks (base, XP, 2003) under the given path, the Office 2007
// styles under <stem>-2007.png and the Office 2010 styles under
// <stem>-2010.png; a family too tall for one picture goes one look to a
// picture (<stem>-<look>.png).
#pragma once
#include "afx/afx.h"
#include "controls/controls.h"
#include "controls/stddlg.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"
#include "user/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string>
#include <vector>

namespace looksheets {

// One look of the layer: its family (the PNG it goes to), the title the
// sheet writes over it, its class and, for the Office looks, its style.
struct Look {
    const char* family;  // "" for the classic looks, "2007", "2010"
    const char* file;    // the look's own name in file names
    const wchar_t* title;
    CRuntimeClass* (*manager)();
    int style;
};

inline CRuntimeClass* BaseLook() { return RUNTIME_CLASS(CRuzaVisualManager); }
inline CRuntimeClass* XPLook() { return RUNTIME_CLASS(CRuzaVisualManagerXP); }
inline CRuntimeClass* Look2003() { return RUNTIME_CLASS(CRuzaVisualManager2003); }
inline CRuntimeClass* Look2007() { return RUNTIME_CLASS(CRuzaVisualManager2007); }
inline CRuntimeClass* Look2010() { return RUNTIME_CLASS(CRuzaVisualManager2010); }

inline const Look kAllLooks[] = {
    {"", "base", L"Base", BaseLook, 0},
    {"", "xp", L"XP", XPLook, 0},
    {"", "2003", L"2003", Look2003, 0},
    {"2007", "2007-blue", L"Office 2007 blue", Look2007, CRuzaVisualManager2007::VS2007_LunaBlue},
    {"2007", "2007-black", L"Office 2007 black", Look2007, CRuzaVisualManager2007::VS2007_ObsidianBlack},
    {"2007", "2007-silver", L"Office 2007 silver", Look2007, CRuzaVisualManager2007::VS2007_Silver},
    {"2007", "2007-aqua", L"Office 2007 aqua", Look2007, CRuzaVisualManager2007::VS2007_Aqua},
    {"2010", "2010-blue", L"Office 2010 blue", Look2010, CRuzaVisualManager2010::VS2010_Blue},
    {"2010", "2010-silver", L"Office 2010 silver", Look2010, CRuzaVisualManager2010::VS2010_Silver},
    {"2010", "2010-black", L"Office 2010 black", Look2010, CRuzaVisualManager2010::VS2010_Black},
};

// The desktop the sheets' windows stand on: a mid blue, so that what no
// window covers reads as desktop, a window's own black as black.
inline constexpr COLORREF kDesktopColour = RGB(58, 110, 165);

inline void UseSheetDesktop() {
    const INT index = COLOR_DESKTOP;
    const COLORREF colour = kDesktopColour;
    if (::GetSysColor(COLOR_DESKTOP) != colour) ::SetSysColors(1, &index, &colour);
}

// Makes the look the active one; an Office look loads its style first.
// The layer's own dialogs (colour dialog, navigation pane options, image
// editor) draw in the look as an application in an Office look asks them
// to, and in the system's look with the classic looks.
inline void UseLook(const Look& look) {
    CRuntimeClass* manager = look.manager();
    GetGlobalData().dialogsUseVisualManager = *look.family != 0;
    if (manager == Look2007() || manager == Look2010()) {
        // The style is read when the look is made: leave the Office look
        // first, so that a change of style alone makes it anew.
        CRuzaVisualManager::SetDefaultManager(Look2003());
        CRuzaVisualManager::GetInstance();
        if (manager == Look2007())
            CRuzaVisualManager2007::SetStyle(look.style);
        else
            CRuzaVisualManager2010::SetStyle(look.style);
    }
    CRuzaVisualManager::SetDefaultManager(manager);
    CRuzaVisualManager::GetInstance();
}

// The path of a family's PNG: the classic looks keep the given path, the
// others get the family's name before ".png".
inline std::wstring FamilyPath(const std::wstring& path, const char* family) {
    if (family == nullptr || *family == 0) return path;
    const size_t dot = path.rfind(L".png");
    const std::wstring stem = dot == std::wstring::npos ? path : path.substr(0, dot);
    return stem + L"-" + std::wstring(family, family + std::strlen(family)) + L".png";
}

// Runs the thread's messages until the window is gone (closed by whoever
// looks at it on the display).
inline void RunUntilClosed(HWND window) {
    MSG msg;
    while (::IsWindow(window) && ::GetMessage(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Standard dialogs (find, folder browser, ...) open as windows, as for a
// person: without a display they would end at once as cancelled.
inline int ShowEveryStandardDialog(const TAVSTDDIALOG*, TAVSTDANSWER*, void*) { return TAVSD_SHOW; }
inline void ShowStandardDialogs() { TavSetStdDialogResponder(&ShowEveryStandardDialog, nullptr); }

// The window class of the sheets' frames that have no view: their client
// area shows the application workspace's grey, not black.
inline LPCTSTR FrameClass() {
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_APPWORKSPACE + 1));
}

// Runs every waiting message the way the application's loop does (the
// windows' own message filters, tooltips' relays among them, first).
inline void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The composed screen belongs to the platform: its rows are read out and
// the area drawn into the sheet at (x, y).
inline void CopyScreenArea(CDC& sheet, int x, int y, const RECT& area) {
    HBITMAP screen = TavComposeScreen(&area);
    if (screen == NULL) return;
    BITMAP info{};
    ::GetObjectW(screen, sizeof(info), &info);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = info.bmWidth;
    bmi.bmiHeader.biHeight = -info.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels((size_t)info.bmWidth * info.bmHeight);
    HDC dc = ::GetDC(nullptr);
    ::GetDIBits(dc, screen, 0, info.bmHeight, pixels.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    const int left = std::max<int>(area.left, 0), top = std::max<int>(area.top, 0);
    const int width = std::min<int>(area.right, info.bmWidth) - left;
    const int height = std::min<int>(area.bottom, info.bmHeight) - top;
    if (width <= 0 || height <= 0) return;
    std::vector<DWORD> part((size_t)width * height);
    for (int row = 0; row < height; ++row)
        std::copy_n(pixels.begin() + (size_t)(top + row) * info.bmWidth + left, width, part.begin() + (size_t)row * width);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    ::SetDIBitsToDevice(sheet.GetSafeHdc(), x + left - area.left, y + top - area.top, width, height, 0, 0, 0, height,
                        part.data(), &bmi, DIB_RGB_COLORS);
}

// The screen's top left width x height into the sheet at (0, y).
inline void CopyComposedScreen(CDC& sheet, int y, int width, int height) {
    CopyScreenArea(sheet, 0, y, RECT{0, 0, width, height});
}

// Copies a top-level window's surface into the sheet at (0, y), as much of
// it as the window has; the rest of width x height is desktop.
inline void CopyWindowSurface(CDC& sheet, HWND window, int y, int width, int height) {
    sheet.FillSolidRect(CRect(0, y, width, y + height), ::GetSysColor(COLOR_DESKTOP));
    HBITMAP surfaceBitmap = TavGetWindowSurface(window);
    if (surfaceBitmap == NULL) return;
    BITMAP info{};
    ::GetObjectW(surfaceBitmap, sizeof(info), &info);
    CDC surface;
    surface.CreateCompatibleDC(&sheet);
    CBitmap* oldSurface = surface.SelectObject(CBitmap::FromHandle(surfaceBitmap));
    sheet.BitBlt(0, y, std::min<int>(width, info.bmWidth), std::min<int>(height, info.bmHeight), &surface, 0, 0,
                 SRCCOPY);
    surface.SelectObject(oldSurface);
}

// A 16 x 16 command picture: a diamond of the given colour and size on the
// bars' grey (RGB(192, 192, 192), their pictures' key colour).
inline HBITMAP DiamondPicture(COLORREF colour, int radius) {
    CClientDC screen(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 16, 16);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 16, 16, RGB(192, 192, 192));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (std::abs(x - 7) + std::abs(y - 7) <= radius) dc.SetPixel(x, y, colour);
    dc.SelectObject(old);
    return (HBITMAP)bitmap.Detach();
}

// One row of a sheet: its title and how its look is made the active one.
struct SheetRow {
    CString title;
    std::function<void()> use;
};

template <class Window>
int CaptureRows(const std::wstring& path, const std::vector<SheetRow>& rows, int width, int height,
                int titleHeight) {
    UseSheetDesktop();
    const int total = (int)rows.size() * (height + titleHeight);
    CClientDC screen(nullptr);
    CDC sheet;
    sheet.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, width, total);
    CBitmap* oldBitmap = sheet.SelectObject(&bitmap);
    sheet.FillSolidRect(CRect(0, 0, width, total), RGB(255, 255, 255));
    sheet.SetBkMode(TRANSPARENT);

    int top = 0;
    for (const SheetRow& row : rows) {
        row.use();
        Window window;
        if (!window.Build()) {
            fwprintf(stderr, L"%ls: the sample did not build in %ls\n", path.c_str(), (LPCWSTR)row.title);
            sheet.SelectObject(oldBitmap);
            return 1;
        }
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        // The look's font is asked for each row: a change of look makes it anew.
        CFont* oldFont = sheet.SelectObject(&GetGlobalData().fontRegular);
        sheet.SetTextColor(RGB(0, 0, 0));
        sheet.DrawText(row.title, CRect(4, top, width, top + titleHeight), DT_SINGLELINE | DT_VCENTER);
        sheet.SelectObject(oldFont);
        if constexpr (requires(Window& w, CDC& dc, int y) { w.CaptureInto(dc, y); }) {
            window.CaptureInto(sheet, top + titleHeight);
        } else {
            CopyWindowSurface(sheet, window.GetSafeHwnd(), top + titleHeight, width, height);
        }
        window.DestroyWindow();
        top += height + titleHeight;
    }
    sheet.SelectObject(oldBitmap);
    const BOOL saved = TavSaveBitmapToPng((HBITMAP)bitmap.GetSafeHandle(), path.c_str());
    fwprintf(saved ? stdout : stderr, saved ? L"%ls\n" : L"cannot write %ls\n", path.c_str());
    return saved ? 0 : 1;
}

// A picture a person can take in at once: a family whose rows would be
// taller goes one look to a picture.
inline constexpr int kTallestSheet = 4200;

// The ten looks, one PNG per family (see the top of this file), or one
// per look (<stem>-<look>.png, e.g. -2007-blue) for a family taller than
// kTallestSheet. Ends in the base look.
template <class Window>
int CaptureInAllLooks(const std::wstring& path, int width, int height, int titleHeight) {
    int result = 0;
    for (const char* family : {"", "2007", "2010"}) {
        std::vector<const Look*> looks;
        for (const Look& look : kAllLooks)
            if (std::strcmp(look.family, family) == 0) looks.push_back(&look);
        const bool apart = (int)looks.size() * (height + titleHeight) > kTallestSheet;
        std::vector<SheetRow> rows;
        for (const Look* look : looks) {
            rows.push_back({CString(look->title), [look] { UseLook(*look); }});
            if (!apart) continue;
            if (CaptureRows<Window>(FamilyPath(path, look->file), rows, width, height, titleHeight) != 0) result = 1;
            rows.clear();
        }
        if (!rows.empty() && CaptureRows<Window>(FamilyPath(path, family), rows, width, height, titleHeight) != 0)
            result = 1;
    }
    UseLook(kAllLooks[0]);
    return result;
}

// <stem>-<suffix>.png beside a picture's path.
inline std::wstring BesidePath(const std::wstring& path, const wchar_t* suffix) {
    const size_t dot = path.rfind(L".png");
    return (dot == std::wstring::npos ? path : path.substr(0, dot)) + L"-" + suffix + L".png";
}

// The picture a sheet writes: its first argument, else its default.
inline std::wstring SheetPath(int argc, char** argv, const char* fallback) {
    const std::string arg = argc > 1 ? argv[1] : fallback;
    return std::wstring(arg.begin(), arg.end());
}

// A sheet that draws one window type: the control classes, then the ten
// looks into its picture.
template <class Window>
int RunSheet(int argc, char** argv, const char* fallback, int width, int height, int titleHeight) {
    if (!TavRegisterControlClasses()) return 1;
    return CaptureInAllLooks<Window>(SheetPath(argc, argv, fallback), width, height, titleHeight);
}

}  // namespace looksheets
