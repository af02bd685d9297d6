/*
 * Builds and runs the popup window that shows five docking markers around a diamond base. Create
 * joins the marker shapes and the base into one region, sizes the window from it and picks layered
 * or region-clipped transparency; Draw then paints base first and markers after. Reposition
 * centres the window over a host rectangle and switches the middle marker on or off, which Draw
 * reads through m_bCentreEnabled. The other calls need Create first, and Destroy makes a later
 * Create possible.
 */
#include "ui/docking/RuzaSDCentralGroup.h"

#include "ui/docking/RuzaSmartDockingParams.h"
#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"

#include <atomic>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CRuzaSDCentralGroup, CObject)

namespace {
constexpr COLORREF kRuzaSDGroupHighlight = RGB(65, 112, 202);
// The built-in base bitmaps of styles 2 to 4 (not in the layer's resources).
UINT RuzaSDGroupBaseId(int style) {
    switch (style) {
    case 2: return 17135;
    case 3: return 17146;
    case 4: return 17293;
    // With 0 Create loads no image, and Draw falls back to the diamond region.
    default: return 0;
    }
}
}  // namespace

CRuzaSDCentralGroup::~CRuzaSDCentralGroup() {
    Destroy();
}

// The middle marker, slot 4, answers for the whole group, so the markers are expected to share one
// draw style.
BOOL CRuzaSDCentralGroup::IsAlpha() const {
    return CRuzaSmartDockingParams::IsAlphaStyle(m_arMarkers[4].GetDrawStyle());
}

BOOL CRuzaSDCentralGroup::Create(CWnd* parent) {
    // A second call on a live group keeps its window and regions.
    if (m_bCreated) return TRUE;
    CRgn all;
    all.CreateRectRgn(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        m_arMarkers[i].CreateInGroup(CRuzaSmartDockingMarker::sdCLeft + i, this);
        if (m_arMarkers[i].GetShape().GetSafeHandle() != NULL) all.CombineRgn(&all, &m_arMarkers[i].GetShape(), RGN_OR);
    }
    CRuzaSmartDockingParams& params = SmartDockingParams;
    // A base bitmap set in the parameters wins over the built-in one of the style.
    const UINT baseId = params.m_uiBaseBmpResID != 0 ? params.m_uiBaseBmpResID
                                                     : RuzaSDGroupBaseId(m_arMarkers[4].GetDrawStyle());
    m_Image.Clear();
    if (baseId != 0) {
        const CRuzaLocalResource local;
        m_Image.SetMap3DColors(FALSE);
        m_Image.SetLighterForDeepImages(TRUE);
        if (m_Image.Load(baseId)) {
            m_Image.SetSingleImage(FALSE);
            m_Image.SetTransparentColor(params.m_clrTransparent);
            m_Image.CreateDerivedImages(CRuzaToolBarImages::derivedLighter);
        } else {
            m_Image.Clear();  // a base that cannot load: the drawn diamond
        }
    }
    CRect box;
    all.GetRgnBox(box);
    CRect inner = box;
    // The diamond touches the middle of each side of the inset box. With a box of (0,0)-(88,88)
    // and an offset of 8, inner is (8,8)-(80,80) and the corners are (8,44), (44,80), (80,44) and
    // (44,8).
    inner.DeflateRect(params.m_nCentralGroupOffset, params.m_nCentralGroupOffset);
    const POINT diamond[4] = {{inner.left, inner.CenterPoint().y},
                              {inner.CenterPoint().x, inner.bottom},
                              {inner.right, inner.CenterPoint().y},
                              {inner.CenterPoint().x, inner.top}};
    m_rgnBase.DeleteObject();
    m_rgnBase.CreatePolygonRgn(diamond, 4, ALTERNATE);
    MakeBaseFrame();
    all.CombineRgn(&all, &m_rgnBase, RGN_OR);
    // The box is taken again because a negative offset pushes the diamond out past the markers.
    all.GetRgnBox(box);
    LPCTSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_OWNDC);
    m_bPlaceKnown = FALSE;  // a new window: its place is read again
    if (!m_wnd.CreateEx(WS_EX_TOPMOST, cls, L"", WS_POPUP, box, parent, 0)) return FALSE;
    m_wnd.SetGroup(this);
    if (CRuzaSmartDockingParams::IsLayeredSupported()) {
        // The layered style has to be on before a colour key can be set on the window.
        m_wnd.ModifyStyleEx(0, WS_EX_LAYERED);
        if (IsAlpha())
            m_wnd.Refresh();
        else
            GetGlobalData().SetLayeredWindowAttributes(m_wnd.m_hWnd, params.m_clrTransparent, 0, LWA_COLORKEY);
        m_bLayered = TRUE;
    } else {
        // SetWindowRgn hands the region over to the system, so the window gets a copy; all still
        // deletes its own handle on return.
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(copy, (HRGN)all.GetSafeHandle(), NULL, RGN_COPY);
        m_wnd.SetWindowRgn(copy, FALSE);
        m_bLayered = FALSE;
    }
    m_bCreated = TRUE;
    return TRUE;
}

// The diamond's frame, made once instead of on every paint.
void CRuzaSDCentralGroup::MakeBaseFrame() {
    // The old handle goes first, since Attach expects an object that holds none.
    m_rgnBaseFrame.DeleteObject();
    if (m_rgnBase.GetSafeHandle() != NULL) m_rgnBaseFrame.Attach(FrameOf((HRGN)m_rgnBase.GetSafeHandle()));
}

// Returns a new region, owned by the caller, of the shape's pixels that have at least one of their
// four direct neighbours outside it. NULL means the region data could not be read.
HRGN CRuzaSDCentralGroup::FrameOf(HRGN shape) {
    CRect box;
    if (::GetRgnBox(shape, box) == ERROR) return NULL;
    const DWORD size = ::GetRegionData(shape, 0, NULL);
    std::vector<BYTE> data(size);
    if (size == 0 || ::GetRegionData(shape, size, (LPRGNDATA)data.data()) != size) return NULL;
    // The region as a grid of its pixels inside a clear border.
    const int width = box.Width(), height = box.Height(), stride = width + 2;
    // The one-cell border lets the edge test read a neighbour on any side without a bounds check,
    // and makes pixels on the box's rim count as edge.
    std::vector<BYTE> in((size_t)stride * (height + 2), 0);
    const RGNDATA* rgn = (const RGNDATA*)data.data();
    const RECT* rects = (const RECT*)(data.data() + rgn->rdh.dwSize);
    for (DWORD i = 0; i < rgn->rdh.nCount; ++i)
        for (int y = rects[i].top; y < rects[i].bottom; ++y)
            memset(&in[(size_t)(y - box.top + 1) * stride + (rects[i].left - box.left + 1)], 1,
                   (size_t)(rects[i].right - rects[i].left));
    // Each row's runs of pixels with a side out of the region; a row whose
    // runs are those of the row above makes that band taller.
    std::vector<RECT> frame;
    size_t band = 0;  // the first rectangle of the last band
    // A shape 3 wide and 4 high gives one run of 3 in row 0, then two single pixels in row 1. Row
    // 2 repeats those two, so their bottoms move down by one and its own runs are dropped. Row 3
    // is a full run again, leaving four rectangles.
    for (int y = 0; y < height; ++y) {
        const BYTE* row = &in[(size_t)(y + 1) * stride + 1];
        auto edge = [&](int x) { return row[x] && !(row[x - 1] && row[x + 1] && row[x - stride] && row[x + stride]); };
        const size_t start = frame.size();
        for (int x = 0; x < width;) {
            if (!edge(x)) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < width && edge(end)) ++end;
            frame.push_back(RECT{box.left + x, box.top + y, box.left + end, box.top + y + 1});
            x = end;
        }
        const size_t count = frame.size() - start;
        // The bottom test rejects a band that ended higher up, so an empty row between equal rows
        // is not bridged.
        bool same = count > 0 && band < start && start - band == count && frame[band].bottom == box.top + y;
        for (size_t k = 0; same && k < count; ++k)
            same = frame[band + k].left == frame[start + k].left && frame[band + k].right == frame[start + k].right;
        if (same) {
            for (size_t k = band; k < start; ++k) frame[k].bottom = box.top + y + 1;
            frame.resize(start);
        } else if (count > 0) {
            band = start;
        }
    }
    std::vector<BYTE> out(sizeof(RGNDATAHEADER) + frame.size() * sizeof(RECT));
    RGNDATA* made = (RGNDATA*)out.data();
    made->rdh.dwSize = sizeof(RGNDATAHEADER);
    made->rdh.iType = RDH_RECTANGLES;
    made->rdh.nCount = (DWORD)frame.size();
    made->rdh.nRgnSize = (DWORD)(frame.size() * sizeof(RECT));
    made->rdh.rcBound = box;
    if (!frame.empty()) memcpy(out.data() + sizeof(RGNDATAHEADER), frame.data(), frame.size() * sizeof(RECT));
    return ::ExtCreateRegion(NULL, (DWORD)out.size(), made);
}

void CRuzaSDCentralGroup::Destroy() {
    // Makes a repeated call harmless, such as the destructor's after an explicit Destroy.
    if (!m_bCreated) return;
    for (CRuzaSDCentralGroupMarker& marker : m_arMarkers) marker.DeleteRegion();
    if (m_wnd.GetSafeHwnd() != NULL) m_wnd.DestroyWindow();
    m_rgnBase.DeleteObject();
    m_rgnBaseFrame.DeleteObject();
    m_bCreated = FALSE;
}

void CRuzaSDCentralGroup::Show(BOOL show) {
    // A TRUE from ShowKeptPicture ends the call without ShowWindow; hiding never asks for it.
    if (m_wnd.GetSafeHwnd() == NULL || (show && m_wnd.ShowKeptPicture())) return;
    m_wnd.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// A centre of 1 enables the middle marker, 0 disables it and any other value leaves it alone.
// Returns TRUE only when the window had to move.
BOOL CRuzaSDCentralGroup::Reposition(CRect host, int centre) {
    if (m_wnd.GetSafeHwnd() == NULL) return FALSE;
    if (centre == 0 || centre == 1) {
        const BOOL enable = centre == 1;
        if (enable != m_bCentreEnabled) {
            m_bCentreEnabled = enable;
            CountStateChange();
            m_wnd.Refresh();
        }
    }
    const ULONG placings = CRuzaMarkerBmpWnd::GetPlacingCount();
    // The stored place is trusted only while the placing count stands still; otherwise position
    // and size are read from the window again.
    if (!m_bPlaceKnown || placings != m_nPlacings) {
        CRect client, window;
        m_wnd.GetClientRect(client);
        m_wnd.GetWindowRect(window);
        m_ptPlaced = window.TopLeft();
        m_sizePlaced = client.Size();
        m_nPlacings = placings;
        m_bPlaceKnown = TRUE;
    }
    // A host of (0,0)-(800,600) and a 100 by 100 window give (350,250).
    const CPoint at((host.left + host.right - m_sizePlaced.cx) / 2, (host.top + host.bottom - m_sizePlaced.cy) / 2);
    if (m_ptPlaced == at) return FALSE;
    m_wnd.SetWindowPos(&CWnd::wndTopMost, at.x, at.y, -1, -1, SWP_NOSIZE);
    return TRUE;
}

CRuzaSDCentralGroupMarker* CRuzaSDCentralGroup::GetMarker(int index) {
    // Ids outside the range give NULL. The ids must run without gaps from sdCLeft to sdCMiddle, as
    // they index the array directly.
    if (index < CRuzaSmartDockingMarker::sdCLeft || index > CRuzaSmartDockingMarker::sdCMiddle) return NULL;
    return &m_arMarkers[index - CRuzaSmartDockingMarker::sdCLeft];
}

void CRuzaSDCentralGroup::GetGroupRect(CRect& rect) {
    if (m_wnd.GetSafeHwnd() != NULL)
        m_wnd.GetWindowRect(rect);
    else
        rect.SetRectEmpty();
}

void CRuzaSDCentralGroup::SetMarkerVisible(int index, BOOL visible, BOOL redraw) {
    CRuzaSDCentralGroupMarker* marker = GetMarker(index);
    // An unknown index or an unchanged state does nothing, which also saves the redraw.
    if (marker != NULL && marker->IsVisible() != visible) marker->SetVisible(visible, redraw);
}

void CRuzaSDCentralGroup::Draw(CDC* dc, CBrush* base, CBrush* border, CRect rect) {
    const BOOL alpha = IsAlpha();
    if (!alpha) {
        CRect bounds;
        // The fill covers the bounds gathered on the device context, or the whole rect when there
        // are none. On a layered window these pixels match the colour key and vanish unless
        // painted over below.
        dc->GetBoundsRect(bounds, 0);
        if (bounds.IsRectEmpty()) bounds = rect;
        dc->FillSolidRect(bounds, SmartDockingParams.m_clrTransparent);
    }
    if (m_Image.GetStripBitmap() != NULL) {
        m_Image.DrawAligned(dc, rect, 0, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre, CRect(),
                            (BYTE)(alpha ? 192 : 255));
    } else if (m_rgnBase.GetSafeHandle() != NULL) {
        dc->FillRgn(&m_rgnBase, base);
        CRuzaSDCentralGroupMarker& centre = m_arMarkers[4];
        // The frame turns blue only if the middle marker is enabled, visible and highlighted, and
        // no marker bitmap is set in slot 0.
        const BOOL blue = m_bCentreEnabled && SmartDockingParams.m_uiMarkerBmpResID[0] == 0 && centre.IsVisible() &&
                          centre.IsHighlighted();
        CBrush highlight(kRuzaSDGroupHighlight);
        dc->FillRgn(&m_rgnBaseFrame, blue ? &highlight : border);
    }
    for (int i = 0; i < 4; ++i) {
        if (m_arMarkers[i].IsVisible()) m_arMarkers[i].Draw(dc, alpha);
    }
    // The middle marker comes last and, unlike the other four, also depends on m_bCentreEnabled.
    if (m_bCentreEnabled && m_arMarkers[4].IsVisible()) m_arMarkers[4].Draw(dc, alpha);
}
