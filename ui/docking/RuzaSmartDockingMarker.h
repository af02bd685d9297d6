// One smart-docking marker: its bitmap (and highlighted bitmap), its shape
// and, for the four side markers, its own window at an edge of the dock
// area.
#pragma once

#include "core/object.h"
#include "gdi/afxgdi.h"
#include "ui/docking/RuzaMarkerBmpWnd.h"
#include "ui/foundation/RuzaToolBarImages.h"

#include <atomic>

class CRuzaSmartDockingParams;

class CRuzaSmartDockingMarker : public CObject {
    DECLARE_DYNCREATE(CRuzaSmartDockingMarker)
public:
    CRuzaSmartDockingMarker() = default;
    ~CRuzaSmartDockingMarker() override;

    // Marker indexes (the manager's): 0-3 side markers left, right, top,
    // bottom; 4-7 the central group's sides in that order; 8 its centre.
    enum { sdLeft = 0, sdRight = 1, sdTop = 2, sdBottom = 3, sdCLeft = 4, sdCRight = 5, sdCTop = 6,
           sdCBottom = 7, sdCMiddle = 8 };

    virtual void Create(int type, CWnd* parent);
    virtual void Destroy();
    virtual void Show(BOOL show);
    // Places a side marker 16 pixels inside the host's edge (screen).
    virtual void Reposition(CRect host);
    // Reposition and Show(TRUE) in one step, as the layer's marker does
    // them, when the hidden window keeps its picture; FALSE (and nothing
    // done) otherwise.
    BOOL ShowKeptAt(CRect host);
    virtual void SetHighlight(BOOL on);
    virtual BOOL HitTest(CPoint screenPoint);
    virtual void LoadImages(CRuzaSmartDockingParams& params);

    int GetType() const { return m_nType; }
    BOOL IsHighlighted() const { return m_bHiLited; }
    // How many markers of the layer's classes are highlighted now, over
    // every manager: with none, none needs its highlight taken off.
    static LONG GetLitCount() { return s_lit.load(std::memory_order_relaxed); }
    BOOL IsLayered() const { return m_bLayered; }
    BOOL IsDefaultImage() const { return m_bIsDefaultImage; }
    // The style the marker draws in: the current one, or 1 when its
    // built-in bitmap of that style could not load.
    int GetDrawStyle() const { return m_nDrawStyle; }
    CSize GetSize() const { return CSize(m_cx, m_cy); }
    CRuzaMarkerBmpWnd& GetMarkerWnd() { return m_wndBmp; }
    const CRuzaToolBarImages& GetImages() const { return m_Image; }
    const CRgn& GetShape() const { return m_Rgn; }

    // Left 0, right 1, top 2, bottom 3, centre 4 for a marker index.
    static int KindOf(int type);

protected:
    // The bitmap the window shows when not highlighted.
    HBITMAP RestingBitmap() const;
    // Where a side marker's window goes on the host; FALSE for the others.
    BOOL PlaceOn(const CRect& host, CPoint& at) const;

    int m_nType = -1;
    CRuzaMarkerBmpWnd m_wndBmp;
    CRuzaToolBarImages m_Image;
    CRuzaToolBarImages m_ImageHot;
    CRgn m_Rgn;
    int m_cx = -1;
    int m_cy = -1;
    int m_nImageInset = 0;
    BOOL m_bHiLited = FALSE;
    // Counts the highlight turned on (or off) in the lit count.
    static void CountLit(BOOL on) { s_lit.fetch_add(on ? 1 : -1, std::memory_order_relaxed); }
    BOOL m_bLayered = FALSE;
    BOOL m_bIsDefaultImage = TRUE;
    int m_nDrawStyle = 1;

private:
    static inline std::atomic<LONG> s_lit{0};
};
