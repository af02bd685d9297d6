// The central group of smart-docking markers: left, right, top, bottom and
// centre on a diamond base, placed over the bar or area under the cursor.
#pragma once

#include "core/object.h"
#include "gdi/afxgdi.h"
#include "ui/docking/RuzaCentralGroupWnd.h"
#include "ui/docking/RuzaSDCentralGroupMarker.h"
#include "ui/foundation/RuzaToolBarImages.h"

#include <atomic>

class CRuzaSDCentralGroup : public CObject {
    DECLARE_DYNCREATE(CRuzaSDCentralGroup)
public:
    CRuzaSDCentralGroup() = default;
    ~CRuzaSDCentralGroup() override;

    virtual BOOL Create(CWnd* parent);
    virtual void Destroy();
    virtual void Show(BOOL show);
    // Centres the group on the host (screen); centre 1 enables the centre
    // marker, 0 disables it, -1 leaves it. FALSE when it did not move.
    virtual BOOL Reposition(CRect host, int centre = -1);
    // The group's marker of index 4 to 8, else NULL.
    virtual CRuzaSDCentralGroupMarker* GetMarker(int index);

    // Counts, over every group, the changes of a group marker's visibility
    // and of a centre's enabling: what a placing sets holds while it stays.
    static ULONG GetStateChangeCount() { return s_stateChanges.load(std::memory_order_relaxed); }
    static void CountStateChange() { s_stateChanges.fetch_add(1, std::memory_order_relaxed); }

    void GetGroupRect(CRect& rect);
    void SetMarkerVisible(int index, BOOL visible, BOOL redraw);
    void Draw(CDC* dc, CBrush* base, CBrush* border, CRect rect);

    BOOL IsCreated() const { return m_bCreated; }
    BOOL IsCentreEnabled() const { return m_bCentreEnabled; }
    BOOL IsLayered() const { return m_bLayered; }
    // Alpha rendering: alpha mode in the style the markers draw in.
    BOOL IsAlpha() const;
    CRuzaCentralGroupWnd& GetWnd() { return m_wnd; }
    const CRgn& GetDiamond() const { return m_rgnBase; }
    // The pixels of a region not surrounded by it on all four sides: what a
    // one-pixel FrameRgn of it covers.
    static HRGN FrameOf(HRGN shape);

private:
    static inline std::atomic<ULONG> s_stateChanges{0};
    void MakeBaseFrame();

    CRuzaCentralGroupWnd m_wnd;
    CRuzaSDCentralGroupMarker m_arMarkers[5];  // types 4 to 8
    CRuzaToolBarImages m_Image;                // the base bitmap, when there is one
    CRgn m_rgnBase;                            // the diamond
    BOOL m_bCreated = FALSE;
    BOOL m_bCentreEnabled = FALSE;
    BOOL m_bLayered = FALSE;
    CRgn m_rgnBaseFrame;  // the diamond's one-pixel frame, made with the diamond
    // The window's top-left corner (screen) and client size as read under
    // the marker windows' placing count: they hold while it stays.
    BOOL m_bPlaceKnown = FALSE;
    ULONG m_nPlacings = 0;
    CPoint m_ptPlaced;
    CSize m_sizePlaced;
};
