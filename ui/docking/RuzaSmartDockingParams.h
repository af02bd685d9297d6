// The one process-wide set of smart-docking parameters (sizes, colours,
// bitmap ids) that the marker windows read when they are made, and the
// style and alpha mode the markers draw in.
#pragma once

#include "core/geometry.h"
#include "core/object.h"
#include "core/types.h"

class CRuzaSmartDockingParams : public CObject {
    DECLARE_DYNAMIC(CRuzaSmartDockingParams)
public:
    CRuzaSmartDockingParams();
    ~CRuzaSmartDockingParams() override = default;

    // Marker kinds, the index of the id arrays.
    enum { kindLeft = 0, kindRight = 1, kindTop = 2, kindBottom = 3, kindCentre = 4, kindCount = 5 };

    CSize m_sizeTotal;                 // central group size
    int m_nCentralGroupOffset;         // group margin: the diamond is the markers' box shrunk by it
    COLORREF m_clrTransparent;         // cut out of marker bitmaps; colour key of marker windows
    COLORREF m_clrToneSrc;             // custom bitmaps are re-tinted from this hue ...
    COLORREF m_clrToneDest;            // ... to this one (both -1: no re-tint)
    UINT m_uiMarkerBmpResID[kindCount];       // 0: the built-in bitmap of the style
    UINT m_uiMarkerLightBmpResID[kindCount];  // highlighted bitmaps; 0: none
    UINT m_uiBaseBmpResID;             // the group's background; 0: built-in or drawn diamond
    COLORREF m_clrBaseBackground;      // drawn diamond fill; -1: the look's marker colour
    COLORREF m_clrBaseBorder;          // drawn diamond outline; -1: the look's border colour
    BOOL m_bUseThemeColorInShading;    // preview in the active caption colour
    BOOL m_bIsAlphaMarkers;            // marker bitmaps carry per-pixel alpha

    // The style all markers draw in: 0 custom (a first marker id is set),
    // else the dock manager's smart-docking option, else the look's.
    static int GetStyle();
    // Per-pixel alpha: the alpha flag, or a style of 2 to 4.
    static BOOL IsAlphaMode();
    // The same for a marker that draws in the given style (a marker whose
    // bitmap could not load draws in style 1).
    static BOOL IsAlphaStyle(int style);
    // Where the tabbed bars show their tabs (their global option): the
    // drag frame's tab outline and the tabbed preview follow it.
    static BOOL AreTabsOnTop();
    // Layered windows can be used: the system binds them and the markers
    // are not told to fall back to regions (set by tests and displays that
    // do not show layered windows).
    static BOOL IsLayeredSupported();
    static BOOL m_bLayeredAllowed;
};

// Built when the program starts and never replaced.
extern CRuzaSmartDockingParams SmartDockingParams;
