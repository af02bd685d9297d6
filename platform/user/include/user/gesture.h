// Touch gestures: the WM_GESTURE records, constants and the signatures of
// the entry points. Nothing here is implemented: USER32 of this platform
// exports no gesture functions (there is no touch input), so their lookups
// fail and windows never receive WM_GESTURE from the system.
#pragma once

#include "user/winuser.h"

// Gesture ids (GESTUREINFO::dwID, GESTURECONFIG::dwID).
#define GID_BEGIN 1
#define GID_END 2
#define GID_ZOOM 3
#define GID_PAN 4
#define GID_ROTATE 5
#define GID_TWOFINGERTAP 6
#define GID_PRESSANDTAP 7
#define GID_ROLLOVER GID_PRESSANDTAP

// GESTUREINFO::dwFlags.
#define GF_BEGIN 0x00000001
#define GF_INERTIA 0x00000002
#define GF_END 0x00000004

// GESTURECONFIG want and block bits.
#define GC_ALLGESTURES 0x00000001
#define GC_ZOOM 0x00000001
#define GC_PAN 0x00000001
#define GC_PAN_WITH_SINGLE_FINGER_VERTICALLY 0x00000002
#define GC_PAN_WITH_SINGLE_FINGER_HORIZONTALLY 0x00000004
#define GC_PAN_WITH_GUTTER 0x00000008
#define GC_PAN_WITH_INERTIA 0x00000010
#define GC_ROTATE 0x00000001
#define GC_TWOFINGERTAP 0x00000001
#define GC_PRESSANDTAP 0x00000001
#define GC_ROLLOVER GC_PRESSANDTAP

#define GESTURECONFIGMAXCOUNT 256
#define GCF_INCLUDE_ANCESTORS 0x00000001

typedef struct tagGESTUREINFO {
    UINT cbSize;
    DWORD dwFlags;
    DWORD dwID;
    HWND hwndTarget;
    POINTS ptsLocation;
    DWORD dwInstanceID;
    DWORD dwSequenceID;
    ULONGLONG ullArguments;
    UINT cbExtraArgs;
} GESTUREINFO, *PGESTUREINFO;
typedef const GESTUREINFO* PCGESTUREINFO;
// 48 bytes on the 32-bit system; the window handle is 8 bytes here, so the
// record is 56 bytes. Callers set cbSize with sizeof.
static_assert(sizeof(GESTUREINFO) == (sizeof(void*) == 8 ? 56 : 48), "GESTUREINFO layout");

typedef struct tagGESTURECONFIG {
    DWORD dwID;
    DWORD dwWant;
    DWORD dwBlock;
} GESTURECONFIG, *PGESTURECONFIG;
static_assert(sizeof(GESTURECONFIG) == 12, "GESTURECONFIG layout");

typedef struct tagGESTURENOTIFYSTRUCT {
    UINT cbSize;
    DWORD dwFlags;
    HWND hwndTarget;
    POINTS ptsLocation;
    DWORD dwInstanceID;
} GESTURENOTIFYSTRUCT, *PGESTURENOTIFYSTRUCT;

// ---------------------------------------------------------------- entry points
// Looked up by these names in "user32.dll".
typedef BOOL(WINAPI* PFN_GetGestureInfo)(HGESTUREINFO handle, PGESTUREINFO info);
typedef BOOL(WINAPI* PFN_CloseGestureInfoHandle)(HGESTUREINFO handle);
typedef BOOL(WINAPI* PFN_SetGestureConfig)(HWND hwnd, DWORD reserved, UINT count, PGESTURECONFIG configs, UINT size);
typedef BOOL(WINAPI* PFN_GetGestureConfig)(HWND hwnd, DWORD reserved, DWORD flags, UINT* count,
                                           PGESTURECONFIG configs, UINT size);
