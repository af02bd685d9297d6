// Window composition: types, constants, the entry points the composition
// module ("dwmapi.dll") exports and their signatures. Composition is on
// while a display runs on a desktop whose compositing manager can show
// windows with an alpha channel; headless, or without such a manager, it is
// off and a frame cannot be extended.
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

// The frame cannot be extended while composition is off.
#define DWM_E_COMPOSITIONDISABLED ((HRESULT)0x80263001L)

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

// Exported by the composition module. Caption buttons are the platform's
// own, so there is no DwmDefWindowProc to hit-test them; the taskbar's
// thumbnails and window attributes are not exported either.
//
// Whether windows are composed now (S_OK; E_INVALIDARG without `enabled`).
HRESULT WINAPI DwmIsCompositionEnabled(BOOL* enabled);
// Makes the strips of a top-level window's client area inside `margins`
// glass: their pixels are shown with their alpha over a translucent layer
// of the caption colour (black with alpha 0 is glass alone). A negative
// margin makes the whole client area glass, all zero ends it. Fails with
// DWM_E_COMPOSITIONDISABLED while composition is off; composition going off
// ends every extension (WM_DWMCOMPOSITIONCHANGED tells the windows).
HRESULT WINAPI DwmExtendFrameIntoClientArea(HWND hwnd, const MARGINS* margins);
