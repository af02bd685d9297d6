// Theme services and buffered painting: types, constants and the signatures
// of the entry points. Programs that link platform_theme find the theme
// module ("UxTheme.dll") with its theme entry points, drawn with the
// desktop's GTK theme; elsewhere LoadLibrary fails and callers take their
// unthemed path. Buffered painting, text and icons on glass and panning
// feedback are not exported. A test may register a module of that name with
// TavRegisterExport (core/module.h) whose exports have these signatures.
#pragma once

#include "gdi/gdi.h"
#include "user/winuser.h"

DECLARE_HANDLE(HTHEME);
DECLARE_HANDLE(HPAINTBUFFER);

#define TAV_THEME_MODULE L"UxTheme.dll"

// ---------------------------------------------------------------- part sizes
enum THEMESIZE {
    TS_MIN = 0,   // the smallest size the part can take
    TS_TRUE = 1,  // the size the part has without stretching
    TS_DRAW = 2,  // the size the part is drawn at in the given rectangle
};

// ---------------------------------------------------------------- colour properties
#define TMT_BORDERCOLOR 3801
#define TMT_FILLCOLOR 3802
#define TMT_TEXTCOLOR 3803
#define TMT_EDGELIGHTCOLOR 3804
#define TMT_EDGEHIGHLIGHTCOLOR 3805
#define TMT_EDGESHADOWCOLOR 3806
#define TMT_EDGEDKSHADOWCOLOR 3807
#define TMT_EDGEFILLCOLOR 3808
#define TMT_TRANSPARENTCOLOR 3809
#define TMT_GRADIENTCOLOR1 3810
#define TMT_GRADIENTCOLOR2 3811
#define TMT_GRADIENTCOLOR3 3812
#define TMT_GRADIENTCOLOR4 3813
#define TMT_GRADIENTCOLOR5 3814
#define TMT_SHADOWCOLOR 3815
#define TMT_GLOWCOLOR 3816
#define TMT_TEXTBORDERCOLOR 3817
#define TMT_TEXTSHADOWCOLOR 3818
#define TMT_GLYPHTEXTCOLOR 3819
#define TMT_GLYPHTRANSPARENTCOLOR 3820
#define TMT_FILLCOLORHINT 3821
#define TMT_BORDERCOLORHINT 3822
#define TMT_ACCENTCOLORHINT 3823
// The image property GetThemeBitmap reads by default.
#define TMT_DIBDATA 2

// GetThemeBitmap flags.
#define GBF_DIRECT 0x00000001
#define GBF_COPY 0x00000002

// ---------------------------------------------------------------- text on glass
#define DTT_TEXTCOLOR 0x00000001
#define DTT_BORDERCOLOR 0x00000002
#define DTT_SHADOWCOLOR 0x00000004
#define DTT_SHADOWTYPE 0x00000008
#define DTT_SHADOWOFFSET 0x00000010
#define DTT_BORDERSIZE 0x00000020
#define DTT_FONTPROP 0x00000040
#define DTT_COLORPROP 0x00000080
#define DTT_STATEID 0x00000100
#define DTT_CALCRECT 0x00000200
#define DTT_APPLYOVERLAY 0x00000400
#define DTT_GLOWSIZE 0x00000800
#define DTT_CALLBACK 0x00001000
#define DTT_COMPOSITED 0x00002000

typedef int(WINAPI* DTT_CALLBACK_PROC)(HDC hdc, LPWSTR text, int length, LPRECT rect, UINT flags, LPARAM lParam);

typedef struct _DTTOPTS {
    DWORD dwSize;
    DWORD dwFlags;
    COLORREF crText;
    COLORREF crBorder;
    COLORREF crShadow;
    int iTextShadowType;
    POINT ptShadowOffset;
    int iBorderSize;
    int iFontPropId;
    int iColorPropId;
    int iStateId;
    BOOL fApplyOverlay;
    int iGlowSize;
    DTT_CALLBACK_PROC pfnDrawTextCallback;
    LPARAM lParam;
} DTTOPTS, *PDTTOPTS;
// 64 bytes on the 32-bit system; the callback pointer and lParam are 8 bytes
// each here, so the record is 72 bytes. Callers set dwSize with sizeof.
static_assert(sizeof(DTTOPTS) == 56 + 2 * sizeof(void*), "DTTOPTS layout");

// ---------------------------------------------------------------- buffered painting
enum BP_BUFFERFORMAT {
    BPBF_COMPATIBLEBITMAP = 0,
    BPBF_DIB = 1,
    BPBF_TOPDOWNDIB = 2,
    BPBF_TOPDOWNMONODIB = 3,
};

#define BPPF_ERASE 0x0001
#define BPPF_NOCLIP 0x0002
#define BPPF_NONCLIENT 0x0004

typedef struct _BP_PAINTPARAMS {
    DWORD cbSize;
    DWORD dwFlags;
    const RECT* prcExclude;
    const BLENDFUNCTION* pBlendFunction;
} BP_PAINTPARAMS, *PBP_PAINTPARAMS;

// ---------------------------------------------------------------- entry points
// Looked up by these names in TAV_THEME_MODULE.
typedef HTHEME(WINAPI* PFN_OpenThemeData)(HWND hwnd, LPCWSTR classList);
typedef HRESULT(WINAPI* PFN_CloseThemeData)(HTHEME theme);
typedef HRESULT(WINAPI* PFN_DrawThemeBackground)(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                                 const RECT* clip);
typedef HRESULT(WINAPI* PFN_GetThemeColor)(HTHEME theme, int part, int state, int propId, COLORREF* color);
typedef COLORREF(WINAPI* PFN_GetThemeSysColor)(HTHEME theme, int colorId);
typedef HRESULT(WINAPI* PFN_GetCurrentThemeName)(LPWSTR themeFile, int maxFileChars, LPWSTR colorName,
                                                 int maxColorChars, LPWSTR sizeName, int maxSizeChars);
typedef HTHEME(WINAPI* PFN_GetWindowTheme)(HWND hwnd);
typedef HRESULT(WINAPI* PFN_GetThemePartSize)(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                              THEMESIZE kind, SIZE* size);
typedef HRESULT(WINAPI* PFN_DrawThemeParentBackground)(HWND hwnd, HDC hdc, const RECT* clip);
typedef HRESULT(WINAPI* PFN_DrawThemeTextEx)(HTHEME theme, HDC hdc, int part, int state, LPCWSTR text, int length,
                                             DWORD flags, LPRECT rect, const DTTOPTS* options);
typedef HRESULT(WINAPI* PFN_DrawThemeIcon)(HTHEME theme, HDC hdc, int part, int state, const RECT* rect,
                                           HIMAGELIST images, int index);
typedef HRESULT(WINAPI* PFN_GetThemeBitmap)(HTHEME theme, int part, int state, int propId, ULONG flags,
                                            HBITMAP* bitmap);
typedef HRESULT(WINAPI* PFN_SetWindowTheme)(HWND hwnd, LPCWSTR subAppName, LPCWSTR subIdList);
typedef HPAINTBUFFER(WINAPI* PFN_BeginBufferedPaint)(HDC target, const RECT* rect, BP_BUFFERFORMAT format,
                                                     BP_PAINTPARAMS* params, HDC* paintDC);
typedef HRESULT(WINAPI* PFN_BufferedPaintSetAlpha)(HPAINTBUFFER buffer, const RECT* rect, BYTE alpha);
typedef HRESULT(WINAPI* PFN_EndBufferedPaint)(HPAINTBUFFER buffer, BOOL updateTarget);
typedef BOOL(WINAPI* PFN_BeginPanningFeedback)(HWND hwnd);
typedef BOOL(WINAPI* PFN_EndPanningFeedback)(HWND hwnd, BOOL animateBack);
typedef BOOL(WINAPI* PFN_UpdatePanningFeedback)(HWND hwnd, LONG totalOverpanOffsetX, LONG totalOverpanOffsetY,
                                                BOOL inInertia);
