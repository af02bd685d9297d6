// The taskbar list object: its interfaces, identifiers and records. The
// class is not registered on this platform (there is no task bar), so
// CoCreateInstance(CLSID_TaskbarList, ...) fails with REGDB_E_CLASSNOTREG
// and callers go without taskbar tabs, thumbnails and progress.
#pragma once

#include "core/com.h"
#include "gdi/gdi.h"
#include "user/winuser.h"

// Declares the COM contract for taskbar tabs, progress and thumbnails: identifiers, flag enums,
// the button record and four interfaces in a single inheritance chain. A caller would create the
// object by its CLSID, ask for the interface level it needs by IID, and call HrInit before the
// other methods. Since the interfaces are binary contracts, method order and signatures must stay
// as they are.
inline const CLSID CLSID_TaskbarList = {0x56FDF344, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
inline const IID IID_ITaskbarList = {0x56FDF342, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
inline const IID IID_ITaskbarList2 = {0x602D4995, 0xB13A, 0x429B, {0xA6, 0x6E, 0x19, 0x35, 0xE4, 0x4F, 0x43, 0x17}};
inline const IID IID_ITaskbarList3 = {0xEA1AFB91, 0x9E28, 0x4B86, {0x90, 0xE9, 0x9E, 0x9F, 0x8A, 0x5E, 0xEF, 0xAF}};
inline const IID IID_ITaskbarList4 = {0xC43DC798, 0x95D1, 0x4BEA, {0x90, 0x30, 0xBB, 0x99, 0xE2, 0x98, 0x3A, 0x1A}};

// Progress states (SetProgressState).
enum TBPFLAG {
    TBPF_NOPROGRESS = 0x0,
    TBPF_INDETERMINATE = 0x1,
    TBPF_NORMAL = 0x2,
    TBPF_ERROR = 0x4,
    TBPF_PAUSED = 0x8,
};

// Tab properties (SetTabProperties).
enum STPFLAG {
    STPF_NONE = 0x0,
    STPF_USEAPPTHUMBNAILALWAYS = 0x1,
    STPF_USEAPPTHUMBNAILWHENACTIVE = 0x2,
    STPF_USEAPPPEEKALWAYS = 0x4,
    STPF_USEAPPPEEKWHENACTIVE = 0x8,
};

// Thumbnail toolbar buttons.
enum THUMBBUTTONMASK { THB_BITMAP = 0x1, THB_ICON = 0x2, THB_TOOLTIP = 0x4, THB_FLAGS = 0x8 };
enum THUMBBUTTONFLAGS {
    THBF_ENABLED = 0x0,
    THBF_DISABLED = 0x1,
    THBF_DISMISSONCLICK = 0x2,
    THBF_NOBACKGROUND = 0x4,
    THBF_HIDDEN = 0x8,
    THBF_NONINTERACTIVE = 0x10,
};
// Arrives in the high word of WM_COMMAND's wParam, with the button's iId in the low word.
#define THBN_CLICKED 0x1800

typedef struct THUMBBUTTON {
    // Says which of iBitmap, hIcon, szTip and dwFlags hold data; iId has no bit of its own.
    THUMBBUTTONMASK dwMask;
    UINT iId;
    UINT iBitmap;
    HICON hIcon;
    WCHAR szTip[260];
    THUMBBUTTONFLAGS dwFlags;
} THUMBBUTTON, *LPTHUMBBUTTON;

struct ITaskbarList : public IUnknown {
    STDMETHOD(HrInit)() = 0;
    STDMETHOD(AddTab)(HWND hwnd) = 0;
    STDMETHOD(DeleteTab)(HWND hwnd) = 0;
    STDMETHOD(ActivateTab)(HWND hwnd) = 0;
    STDMETHOD(SetActiveAlt)(HWND hwnd) = 0;
};

struct ITaskbarList2 : public ITaskbarList {
    // Takes the vtable slot after ITaskbarList's five methods: slot 8, counting from 0 with
    // IUnknown's three first.
    STDMETHOD(MarkFullscreenWindow)(HWND hwnd, BOOL fullscreen) = 0;
};

struct ITaskbarList3 : public ITaskbarList2 {
    // The bar shows the ratio of the two: 30 of 120 fills a quarter.
    STDMETHOD(SetProgressValue)(HWND hwnd, ULONGLONG completed, ULONGLONG total) = 0;
    STDMETHOD(SetProgressState)(HWND hwnd, TBPFLAG flags) = 0;
    STDMETHOD(RegisterTab)(HWND tab, HWND mdiFrame) = 0;
    STDMETHOD(UnregisterTab)(HWND tab) = 0;
    STDMETHOD(SetTabOrder)(HWND tab, HWND insertBefore) = 0;
    STDMETHOD(SetTabActive)(HWND tab, HWND mdiFrame, DWORD reserved) = 0;
    STDMETHOD(ThumbBarAddButtons)(HWND hwnd, UINT count, LPTHUMBBUTTON buttons) = 0;
    STDMETHOD(ThumbBarUpdateButtons)(HWND hwnd, UINT count, LPTHUMBBUTTON buttons) = 0;
    STDMETHOD(ThumbBarSetImageList)(HWND hwnd, HIMAGELIST images) = 0;
    STDMETHOD(SetOverlayIcon)(HWND hwnd, HICON icon, LPCWSTR description) = 0;
    STDMETHOD(SetThumbnailTooltip)(HWND hwnd, LPCWSTR tip) = 0;
    STDMETHOD(SetThumbnailClip)(HWND hwnd, RECT* clip) = 0;
};

struct ITaskbarList4 : public ITaskbarList3 {
    // Follows the twelve methods of ITaskbarList3, so it lands in slot 21; a method inserted in a
    // base would shift it.
    STDMETHOD(SetTabProperties)(HWND tab, STPFLAG flags) = 0;
};
