// Colours of a scroll bar drawn by the layer; -1 keeps the look's colour.
#pragma once

#include "core/types.h"

struct RUZA_SCROLLBAR_COLOR_DATA {
    COLORREF m_clrTrack = (COLORREF)-1;
    COLORREF m_clrTrackPressed = (COLORREF)-1;  // falls back to the track colour
    COLORREF m_clrTrackBorder = (COLORREF)-1;
    COLORREF m_clrFace = (COLORREF)-1;          // thumb and arrow buttons
    COLORREF m_clrFacePressed = (COLORREF)-1;   // falls back to the face
    COLORREF m_clrFaceBorder = (COLORREF)-1;
    COLORREF m_clrFaceBorderPressed = (COLORREF)-1;  // falls back to the face border
    COLORREF m_clrFaceHot = (COLORREF)-1;       // falls back to the face
    COLORREF m_clrArrow = (COLORREF)-1;
    COLORREF m_clrArrowHot = (COLORREF)-1;      // falls back to the arrow
    COLORREF m_clrArrowPressed = (COLORREF)-1;
};
