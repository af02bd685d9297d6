// System settings of the virtual screen: metrics, parameters, monitors and
// the switches tests use to change them.
//
// The defaults are those of the platform at 96 dots per inch on one
// 1920 x 1080 monitor with a 40-pixel task bar along the bottom (the work
// area is 1920 x 1040). Metrics that follow the resolution scale with it.
// The system colours themselves live with the drawing layer (GetSysColor,
// GetSysColorBrush); the switches below change them and tell the windows.
#pragma once

#include "user/winuser.h"

#include <cstddef>

#ifndef SPI_GETSHOWSOUNDS
#define SPI_GETSHOWSOUNDS 0x0038
#define SPI_SETSHOWSOUNDS 0x0039
#endif

// ---------------------------------------------------------------- records
typedef struct tagNONCLIENTMETRICSW {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONTW lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONTW lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONTW lfMenuFont;
    LOGFONTW lfStatusFont;
    LOGFONTW lfMessageFont;
    int iPaddedBorderWidth;
} NONCLIENTMETRICSW, *PNONCLIENTMETRICSW, *LPNONCLIENTMETRICSW;
typedef NONCLIENTMETRICSW NONCLIENTMETRICS;
typedef LPNONCLIENTMETRICSW LPNONCLIENTMETRICS;
// The record without iPaddedBorderWidth, which older callers pass.
#define NONCLIENTMETRICS_V1_SIZE ((UINT)offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth))

typedef struct tagICONMETRICSW {
    UINT cbSize;
    int iHorzSpacing;
    int iVertSpacing;
    int iTitleWrap;
    LOGFONTW lfFont;
} ICONMETRICSW, *PICONMETRICSW, *LPICONMETRICSW;
typedef ICONMETRICSW ICONMETRICS;

#define HCF_HIGHCONTRASTON 0x00000001
#define HCF_AVAILABLE 0x00000002
#define HCF_HOTKEYACTIVE 0x00000004
#define HCF_CONFIRMHOTKEY 0x00000008
#define HCF_HOTKEYSOUND 0x00000010
#define HCF_INDICATOR 0x00000020
#define HCF_HOTKEYAVAILABLE 0x00000040

typedef struct tagHIGHCONTRASTW {
    UINT cbSize;
    DWORD dwFlags;
    LPWSTR lpszDefaultScheme;
} HIGHCONTRASTW, *LPHIGHCONTRASTW;
typedef HIGHCONTRASTW HIGHCONTRAST;

typedef struct tagANIMATIONINFO {
    UINT cbSize;
    int iMinAnimate;
} ANIMATIONINFO, *LPANIMATIONINFO;

// ---------------------------------------------------------------- metrics and parameters
int GetSystemMetrics(int index);
// Reads or changes one setting. Changes with SPIF_SENDCHANGE send
// WM_SETTINGCHANGE (wParam = the action) to every top-level window.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
#define SystemParametersInfo SystemParametersInfoW

// ---------------------------------------------------------------- monitors
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#ifndef CCHDEVICENAME
#define CCHDEVICENAME 32
#endif

typedef struct tagMONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
} MONITORINFO, *LPMONITORINFO;

typedef struct tagMONITORINFOEXW {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
    WCHAR szDevice[CCHDEVICENAME];
} MONITORINFOEXW, *LPMONITORINFOEXW;
typedef MONITORINFOEXW MONITORINFOEX;

typedef BOOL(CALLBACK* MONITORENUMPROC)(HMONITOR, HDC, LPRECT, LPARAM);

HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rc, DWORD flags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// cbSize may be that of MONITORINFO or MONITORINFOEX (device "\\.\DISPLAYn").
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);
// With a DC, `clip` is in its logical coordinates and each monitor
// rectangle passed on is too (the DC's origin applied).
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);
#define GetMonitorInfo GetMonitorInfoW
// Names the monitors and their work areas as they are now: the value
// changes whenever they do (a layout seen before gets its value back), so
// what was read from them holds while it stays.
ULONGLONG TavGetMonitorLayoutStamp();

// ---------------------------------------------------------------- switches for tests and tools
// Screen size, colour depth and resolution of the primary monitor
// (0 keeps a value). Windows get WM_DISPLAYCHANGE when the size or depth
// changes, WM_SETTINGCHANGE when the resolution does.
void TavSetScreen(int width, int height, int bitsPerPixel, int dpi);
// Replaces the monitors (the first is the primary and must hold (0, 0));
// work areas may be null to use the monitor rectangles. count 0 goes back
// to the one default monitor.
BOOL TavSetMonitors(int count, const RECT* monitors, const RECT* workAreas);
// Changes system colours and sends WM_SYSCOLORCHANGE to every top-level window.
BOOL TavSetSysColors(int count, const INT* indexes, const COLORREF* colors);
// Switches the high-contrast scheme (white on black) on or off: the
// colours change, SPI_GETHIGHCONTRAST reports it, and the windows get
// WM_SYSCOLORCHANGE then WM_SETTINGCHANGE(SPI_SETHIGHCONTRAST).
void TavSetHighContrast(BOOL on);
// Every setting, colour and monitor back to the defaults (no broadcasts).
void TavResetSystemSettings();
