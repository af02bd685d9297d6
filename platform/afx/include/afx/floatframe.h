// The floating-frame protocol of the class library: the style that makes a
// floating frame's caption follow its owner's activation, WM_FLOATSTATUS
// (afx/msgmap.h) with its bits, and the window flag that keeps a floating
// frame's caption active.
#pragma once

// Floating frame styles (the low word of the window style).
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L

// WM_FLOATSTATUS bits: show or hide, activate or deactivate the caption,
// enable or disable, and the question whether the frame follows activation.
#define FS_SHOW 0x01
#define FS_HIDE 0x02
#define FS_ACTIVATE 0x04
#define FS_DEACTIVATE 0x08
#define FS_ENABLE 0x10
#define FS_DISABLE 0x20
#define FS_SYNCACTIVE 0x40

// CWnd::m_nFlags: a floating frame keeps its active caption.
#define WF_KEEPMINIACTIVE 0x0200
