// The colours of a scroll bar that draws itself from its own colours; -1
// means not set. The thirteen values keep their order: owners fill them by
// position.
#pragma once

#include "core/types.h"

struct RUZA_SCROLLBAR_COLOR_DATA {
    COLORREF m_clrTrack = (COLORREF)-1;              // also the face of a disabled thumb or arrow
    COLORREF m_clrTrackPressed = (COLORREF)-1;       // a pressed page area; falls back to the track
    COLORREF m_clrTrackBorder = (COLORREF)-1;
    COLORREF m_clrFace = (COLORREF)-1;               // thumb and arrow faces
    COLORREF m_clrFacePressed = (COLORREF)-1;        // falls back to the face
    COLORREF m_clrFaceBorder = (COLORREF)-1;
    COLORREF m_clrFaceBorderPressed = (COLORREF)-1;  // falls back to the face border
    DWORD m_dwFlags1 = 0;                            // kept for the owner; the bar does not read it
    DWORD m_dwFlags2 = 0;                            // kept for the owner; the bar does not read it
    COLORREF m_clrFaceHot = (COLORREF)-1;            // falls back to the face
    COLORREF m_clrFaceGradient = (COLORREF)-1;       // second colour of a gradient face; -1: flat
    COLORREF m_clrFaceHotGradient = (COLORREF)-1;    // falls back to the face gradient
    COLORREF m_clrFacePressedGradient = (COLORREF)-1;
};
