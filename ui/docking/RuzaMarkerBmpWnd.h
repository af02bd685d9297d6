// The window of one side marker: its bitmap, with an outline that turns
// blue while the marker is highlighted.
#pragma once

#include "afx/wnd.h"

#include <atomic>
#include <functional>

// The message map of a smart-docking marker window (the marker bitmap and
// the central group), in its source.
#define RUZA_MARKER_WND_MESSAGE_MAP(theClass) \
    BEGIN_MESSAGE_MAP(theClass, CWnd)         \
    ON_WM_PAINT()                             \
    ON_WM_CLOSE()                             \
    ON_WM_ERASEBKGND()                        \
    ON_WM_CREATE()                            \
    ON_WM_WINDOWPOSCHANGED()                  \
    END_MESSAGE_MAP()

class CRuzaMarkerBmpWnd : public CWnd {
public:
    CRuzaMarkerBmpWnd() = default;
    ~CRuzaMarkerBmpWnd() override = default;

    // A hidden popup over rect owned by parent; a region becomes the
    // window's (it owns it).
    BOOL Create(LPCRECT rect, HBITMAP bitmap, HRGN region, CWnd* parent, BOOL outline, BOOL verticalBevel);
    void SetHighlight(BOOL on);
    // A NULL bitmap keeps the current one.
    BOOL SetBitmap(HBITMAP bitmap, BOOL erase);
    // Alpha mode only: the bitmap put on the layered window with alpha.
    void RenderLayered();
    // A layered window's picture: draw(dc, client) paints it into a 32-bit
    // bitmap of the client's size, put on the window with alpha. Nothing
    // for an empty client.
    static void UpdateLayeredPicture(CWnd& wnd, BYTE alpha,
                                     const std::function<void(CDC& dc, const CRect& client)>& draw);
    // The picture: bitmap, then outline and bevel (what WM_PAINT shows).
    void DrawMarker(CDC* dc);

    BOOL IsHighlighted() const { return m_bHighlighted; }
    HBITMAP GetBitmap() const { return m_hbmp; }
    // Style 1 draws the outline and bevel; 0 and 1 the outline.
    void SetDrawStyle(int style) { m_nDrawStyle = style; }

    // Shows the hidden window as ShowWindow(SW_SHOWNOACTIVATE) would, but
    // over the picture its surface keeps, with nothing to draw again; FALSE
    // (and nothing done) when it is visible or its picture is not kept.
    // Given a place (screen), it goes there too and on top of the topmost
    // windows, as a SetWindowPos to the place would put it before.
    BOOL ShowKeptPicture(const CPoint* at = NULL);

    // TRUE when the window's pending paint covers its whole client area.
    static BOOL PaintsWholeClient(CWnd& wnd);

    // Two grey lines along the top (or the left, vertical) inside the box.
    static void DrawMarkerBevel(CDC* dc, CRect box, BOOL vertical);

    // Counts the placings (creation, WM_WINDOWPOSCHANGED) of every marker
    // window and central group window: their rectangles read under one
    // count hold while it stays.
    static ULONG GetPlacingCount() { return s_placings.load(std::memory_order_relaxed); }
    static void CountPlacing() { s_placings.fetch_add(1, std::memory_order_relaxed); }

protected:
    // What a paint draws. The window's surface keeps the picture of its last
    // whole paint while it is hidden and shown again (only its own paints
    // draw in it): a paint of the same picture draws nothing.
    struct Picture {
        HBITMAP bitmap = NULL;
        BOOL highlighted = FALSE;
        BOOL outline = FALSE;
        BOOL verticalBevel = FALSE;
        COLORREF border = 0;
        int style = 0;
        CSize size;
        bool operator==(const Picture&) const = default;
    };
    Picture CurrentPicture() const;
    void ForgetPicture() { m_bPictureKept = FALSE; }

    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    static inline std::atomic<ULONG> s_placings{0};
    HBITMAP m_hbmp = NULL;  // belongs to the marker's image set
    BOOL m_bOutline = FALSE;
    BOOL m_bHighlighted = FALSE;
    COLORREF m_clrBorder = (COLORREF)-1;
    BOOL m_bVertBevel = FALSE;
    int m_nDrawStyle = 1;
    BOOL m_bPictureKept = FALSE;
    Picture m_keptPicture;
};
