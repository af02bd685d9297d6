// Window composition: types, constants and the signatures of the entry
// points. Nothing here is implemented: the composition module
// ("dwmapi.dll") is not registered on this platform, so LoadLibrary fails
// and callers behave as with composition off.
#pragma once

#include "gdi/gdi.h"
#include "user/winuser.h"

#define TAV_COMPOSITION_MODULE L"dwmapi.dll"

typedef struct _MARGINS {
    int cxLeftWidth;
    int cxRightWidth;
    int cyTopHeight;
    int cyBottomHeight;
} MARGINS, *PMARGINS;
static_assert(sizeof(MARGINS) == 16, "MARGINS layout");

enum DWMWINDOWATTRIBUTE {
    DWMWA_NCRENDERING_ENABLED = 1,
    DWMWA_NCRENDERING_POLICY = 2,
    DWMWA_TRANSITIONS_FORCEDISABLED = 3,
    DWMWA_ALLOW_NCPAINT = 4,
    DWMWA_CAPTION_BUTTON_BOUNDS = 5,
    DWMWA_NONCLIENT_RTL_LAYOUT = 6,
    DWMWA_FORCE_ICONIC_REPRESENTATION = 7,
    DWMWA_FLIP3D_POLICY = 8,
    DWMWA_EXTENDED_FRAME_BOUNDS = 9,
    DWMWA_HAS_ICONIC_BITMAP = 10,
    DWMWA_DISALLOW_PEEK = 11,
    DWMWA_EXCLUDED_FROM_PEEK = 12,
    DWMWA_LAST
};

enum DWMNCRENDERINGPOLICY {
    DWMNCRP_USEWINDOWSTYLE = 0,
    DWMNCRP_DISABLED = 1,
    DWMNCRP_ENABLED = 2,
    DWMNCRP_LAST
};

// DwmSetIconicLivePreviewBitmap and DwmSetIconicThumbnail flags.
#define DWM_SIT_DISPLAYFRAME 0x00000001

#ifndef WM_DWMSENDICONICTHUMBNAIL
#define WM_DWMSENDICONICTHUMBNAIL 0x0323
#define WM_DWMSENDICONICLIVEPREVIEWBITMAP 0x0326
#endif

// ---------------------------------------------------------------- entry points
// Looked up by these names in TAV_COMPOSITION_MODULE.
typedef HRESULT(WINAPI* PFN_DwmExtendFrameIntoClientArea)(HWND hwnd, const MARGINS* margins);
typedef BOOL(WINAPI* PFN_DwmDefWindowProc)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
typedef HRESULT(WINAPI* PFN_DwmIsCompositionEnabled)(BOOL* enabled);
typedef HRESULT(WINAPI* PFN_DwmSetWindowAttribute)(HWND hwnd, DWORD attribute, LPCVOID data, DWORD size);
typedef HRESULT(WINAPI* PFN_DwmSetIconicThumbnail)(HWND hwnd, HBITMAP bitmap, DWORD flags);
typedef HRESULT(WINAPI* PFN_DwmSetIconicLivePreviewBitmap)(HWND hwnd, HBITMAP bitmap, POINT* clientOrigin,
                                                          DWORD flags);
typedef HRESULT(WINAPI* PFN_DwmInvalidateIconicBitmaps)(HWND hwnd);
