// Builds a sample window once per look, captures each into one sheet under
// the look's name and saves the sheet as a PNG. The window type has a
// default constructor and `BOOL Build()`, which creates and fills it. A
// window made of several top-level windows draws its part of the sheet
// itself with `void CaptureInto(CDC& sheet, int top)`; else its surface is
// copied.
#pragma once
#include "afx/afx.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/visualmanager/RuzaVisualManager.h"
#include "user/display.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace looksheets {

// Runs the thread's messages until the window is gone (closed by whoever
// looks at it on the display).
inline void RunUntilClosed(HWND window) {
    MSG msg;
    while (::IsWindow(window) && ::GetMessage(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The composed screen belongs to the platform: its rows are read out and
// its top left width x height drawn into the sheet at y.
inline void CopyComposedScreen(CDC& sheet, int y, int width, int height) {
    const RECT area{0, 0, width, height};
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
    ::SetDIBitsToDevice(sheet.GetSafeHdc(), 0, y, std::min<int>(width, info.bmWidth),
                        std::min<int>(height, info.bmHeight), 0, 0, 0, info.bmHeight, pixels.data(), &bmi,
                        DIB_RGB_COLORS);
}

template <class Window, size_t N>
int CaptureInEachLook(const std::wstring& path, const char* const (&lookNames)[N], int width, int height,
                      int titleHeight) {
    std::vector<CRuntimeClass*> looks;
    for (const char* name : lookNames) {
        CRuntimeClass* look = CRuntimeClass::FromName(CString(name));
        if (look != nullptr) looks.push_back(look);
    }
    const int total = (int)looks.size() * (height + titleHeight);
    CClientDC screen(nullptr);
    CDC sheet;
    sheet.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, width, total);
    CBitmap* oldBitmap = sheet.SelectObject(&bitmap);
    sheet.FillSolidRect(CRect(0, 0, width, total), RGB(255, 255, 255));
    CFont* oldFont = sheet.SelectObject(&GetGlobalData().fontRegular);
    sheet.SetBkMode(TRANSPARENT);

    int top = 0;
    for (CRuntimeClass* look : looks) {
        CRuzaVisualManager::SetDefaultManager(look);
        Window window;
        if (!window.Build()) return 1;
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
        const CString title(look->m_lpszClassName);
        sheet.DrawText(title, CRect(4, top, width, top + titleHeight), DT_SINGLELINE | DT_VCENTER);
        if constexpr (requires(Window& w, CDC& dc, int y) { w.CaptureInto(dc, y); }) {
            window.CaptureInto(sheet, top + titleHeight);
        } else {
            CDC surface;
            surface.CreateCompatibleDC(&screen);
            CBitmap* oldSurface =
                surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(window.GetSafeHwnd())));
            sheet.BitBlt(0, top + titleHeight, width, height, &surface, 0, 0, SRCCOPY);
            surface.SelectObject(oldSurface);
        }
        window.DestroyWindow();
        top += height + titleHeight;
    }
    sheet.SelectObject(oldFont);
    sheet.SelectObject(oldBitmap);
    const BOOL saved = TavSaveBitmapToPng((HBITMAP)bitmap.GetSafeHandle(), path.c_str());
    fwprintf(saved ? stdout : stderr, saved ? L"%ls\n" : L"cannot write %ls\n", path.c_str());
    return saved ? 0 : 1;
}

}  // namespace looksheets
